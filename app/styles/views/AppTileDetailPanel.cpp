/*
 * The constructor builds the whole panel once, as a column of header, tone control, divider and
 * account section, leaving out the tone control and divider where the tile has no use for them.
 * Button presses go out through the callbacks in actions_; nothing here signs in, signs out or
 * closes the panel by itself. Each plugin's connection state is read while its row is built, so a
 * later change shows only in a newly built panel.
 */
#include "app/styles/views/AppTileDetailPanel.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/integrations/IntegrationPlugin.h"
#include "app/settings/views/SoftButton.h"
#include "app/styles/views/AppTileIcon.h"
#include "app/styles/views/AppToneControl.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

QLabel* panelText(const std::string& text, const QFont& font, const QColor& colour,
                  QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setFont(font);
  QPalette palette = label->palette();
  // WindowText is the role a QLabel draws its text with, so the colour applies to this label alone
  // and needs no style sheet.
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

// The round "xmark" button in the header's corner.
class PanelCloseButton : public QAbstractButton {
public:
  PanelCloseButton(const std::string& name, QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(26, 26);
    setCursor(Qt::PointingHandCursor);
    // The button shows only a glyph, so the tile's name tells a screen reader what would be
    // closed.
    setAccessibleName(QString::fromStdString("Close " + name));
    setObjectName("close");
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Palette::isDark(*this);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::surface.resolved(dark));
    p.drawEllipse(QRectF(rect()));
    SymbolGlyph::draw(p, "xmark", QRectF(rect()), 11, QFont::DemiBold,
                      Palette::iconGrey.resolved(dark));
  }
  // Only the disc takes clicks, not the corners of the square widget. The point (2, 2) lies about
  // 15.6 from the centre, outside the radius of 13, and is ignored.
  bool hitButton(const QPoint& pos) const override {
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    return circle.contains(pos);
  }
};

// A rounded surface with a thin outline: the account rows.
class AccountRowFrame : public QWidget {
public:
  AccountRowFrame(bool connected, QWidget* parent) : QWidget(parent), connected_(connected) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Palette::isDark(*this);
    QPainterPath shape;
    // The inset is half the 0.5 pen width. The pen is centred on the path, so without it the outer
    // half of the outline would fall outside the widget and be clipped.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
    p.fillPath(shape, Palette::surface.resolved(dark));
    QColor edge = connected_ ? Palette::accent.resolved(dark) : Palette::hairline.resolved(dark);
    if (connected_)
      edge.setAlphaF(0.3f);
    p.setPen(QPen(edge, 0.5));
    p.drawPath(shape);
  }

private:
  bool connected_;
};

} // namespace

AppTileDetailPanel::AppTileDetailPanel(Content content, Actions actions, SettingsStore& settings,
                                       const Clock& clock, bool reduceMotion, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), actions_(std::move(actions)) {
  setObjectName("panel");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(16);
  column->addWidget(makeHeader());
  // Refers to the member, because the parameter has been moved from; makeHeader and makeAccounts
  // read content_ for the same reason.
  const AppTile& tile = content_.tile;
  // An account tile has no destination to set a tone for, so tone_ stays null and callers of
  // toneControl must expect that.
  if (tile.destination) {
    tone_ =
        new AppToneControl(*tile.destination, tile.linkedIds, settings, clock, reduceMotion, this);
    column->addWidget(tone_);
  }
  // The line separates the tone control from real account rows. With no tone control there is
  // nothing to separate, and the note that no account is needed follows without a line.
  if (tile.destination && !tile.accountIds.empty()) {
    divider_ = new QWidget(this);
    divider_->setFixedHeight(1);
    // A plain QWidget does not fill itself with its Window colour unless this is set, and the
    // divider would stay invisible.
    divider_->setAutoFillBackground(true);
    QPalette line = divider_->palette();
    line.setColor(QPalette::Window, Palette::hairline.resolved(Palette::isDark(*this)));
    divider_->setPalette(line);
    column->addWidget(divider_);
  }
  column->addWidget(makeAccounts());
}

// Besides returning the header, this sets place_ and close_, and example_ when there is an example
// line; otherwise example_ stays null.
QWidget* AppTileDetailPanel::makeHeader() {
  const AppTile& tile = content_.tile;
  auto* header = new QWidget(this);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  row->addWidget(new AppTileIcon(tile, 36, header), 0, Qt::AlignVCenter);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(2);
  const bool dark = Palette::isDark(*this);
  const QColor secondary = Palette::textSecondary.resolved(dark);
  lines->addWidget(panelText(tile.name, Palette::font(18, QFont::DemiBold),
                             Palette::textPrimary.resolved(dark), header));
  place_ = panelText(content_.placeLine, Palette::caption(), secondary, header);
  lines->addWidget(place_);
  if (content_.exampleLine) {
    example_ = panelText(*content_.exampleLine, Palette::caption(), secondary, header);
    lines->addWidget(example_);
  }
  row->addLayout(lines);
  // The stretch takes the spare width, which keeps the text at the left and pushes the close
  // button to the right edge.
  row->addStretch(1);
  auto* close = new PanelCloseButton(tile.name, header);
  connect(close, &QAbstractButton::clicked, this, [this] {
    // The check is made at the click because calling an empty function would throw; the sign-in
    // and sign-out handlers do the same.
    if (actions_.close)
      actions_.close();
  });
  close_ = close;
  row->addWidget(close, 0, Qt::AlignVCenter);
  return header;
}

QWidget* AppTileDetailPanel::makeAccounts() {
  auto* section = new QWidget(this);
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const QColor secondary = Palette::textSecondary.resolved(Palette::isDark(*this));
  column->addWidget(panelText("Account", Palette::captionMedium(), secondary, section));
  // The note depends on the tile's ids, the rows on the plugins found for them. A tile with two
  // ids of which one names an existing plugin gets one row and no note.
  if (content_.tile.accountIds.empty()) {
    auto* none = panelText("Nothing to sign into. Orvindle types into this app the way you "
                           "would, so it needs no account.",
                           Palette::caption(), secondary, section);
    none->setObjectName("noAccount");
    // Wrapping makes the label's height depend on its width, which is why the panel reports its
    // height through heightForWidth.
    none->setWordWrap(true);
    column->addWidget(none);
  }
  for (const auto& plugin : content_.accounts)
    column->addWidget(makeAccountRow(plugin));
  return section;
}

QWidget* AppTileDetailPanel::makeAccountRow(const std::shared_ptr<IntegrationPlugin>& plugin) {
  // Read once, so that the outline, the status text and the control at the right all show the same
  // state.
  const auto state = plugin->connectionState();
  const bool connected = state == IntegrationConnectionState::connected;
  auto* frame = new AccountRowFrame(connected, this);
  frame->setObjectName(QString::fromStdString("account:" + plugin->id()));
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(12);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(2);
  const bool dark = Palette::isDark(*this);
  lines->addWidget(panelText(plugin->displayName(), Palette::font(14, QFont::DemiBold),
                             Palette::textPrimary.resolved(dark), frame));
  // A plugin that is still connecting also reads "Not signed in"; the progress bar in place of a
  // button tells the two apart.
  auto* status =
      panelText(connected ? "Signed in" : "Not signed in", Palette::font(10, QFont::Normal),
                (connected ? Palette::accent : Palette::textTertiary).resolved(dark), frame);
  status->setObjectName("status");
  lines->addWidget(status);
  row->addLayout(lines);
  row->addStretch(1);
  if (state == IntegrationConnectionState::connecting) {
    auto* progress = new QProgressBar(frame);
    progress->setObjectName("progress");
    // An equal minimum and maximum of 0 puts the bar in Qt's busy mode, which shows activity
    // without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(40, 6);
    row->addWidget(progress, 0, Qt::AlignVCenter);
  } else if (connected) {
    row->addWidget(new SoftButton(
        "Sign out",
        [this, plugin] {
          if (actions_.signOut)
            actions_.signOut(plugin);
        },
        frame));
  } else {
    // Reached for every state other than connected and connecting, so a state added later would
    // get this button too.
    auto* signIn = new QPushButton("Sign in", frame);
    signIn->setObjectName("signIn");
    signIn->setFont(Palette::font(11, QFont::Medium));
    signIn->setCursor(Qt::PointingHandCursor);
    signIn->setStyleSheet(QString("QPushButton { background: %1; color: black; border: none;"
                                  " border-radius: 6px; padding: 7px 14px; }")
                              .arg(Palette::accent.resolved(dark).name()));
    connect(signIn, &QPushButton::clicked, this, [this, plugin] {
      if (actions_.signIn)
        actions_.signIn(plugin);
    });
    row->addWidget(signIn);
  }
  return frame;
}

int AppTileDetailPanel::heightForWidth(int width) const {
  // Asks the layout set in the constructor, and the result includes its margins of 20 above and
  // below.
  return layout()->totalHeightForWidth(width);
}

void AppTileDetailPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = Palette::isDark(*this);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 10, 10);
  p.fillPath(shape, Palette::panelFill.resolved(dark));
  p.setPen(QPen(Palette::hairline.resolved(dark), 0.5));
  p.drawPath(shape);
}

} // namespace orv
