/*
 * Builds the main window's shell and keeps it in step with one MainViewModel: a sidebar, a resize
 * handle, a top bar and a page area where the library stays in place while other pages are made on
 * demand above it. Clicks, shortcuts and menu notifications mostly call the model, whose observer
 * runs sync(), and that redraws the shell, the pages, the recording screen and the delete
 * question. The constructor fills in services the caller left out, then makes the model, the
 * deletion helper and the widgets in that order, as the later ones need the earlier. The
 * destructor takes them down by hand for the same reason.
 */
#include "app/shell/views/MainView.h"

#include "app/dictation/take/views/WidgetFade.h"
#include "app/dictation/transcription/SpeechModelStatus.h"
#include "app/dictation/transcription/WhisperModelStore.h"
#include "app/settings/TranscriptionLanguage.h"
#include "app/shell/views/ShellMotion.h"
#include "app/shell/views/SpeechModelCard.h"

#include "app/dictation/transcription/CustomDictionaryService.h"

#include "app/backend/NotesService.h"
#include "app/design/ShellPalette.h"
#include "app/design/views/AppearanceFollower.h"
#include "app/design/views/QtTokens.h"
#include "app/design/views/ShellButtonBody.h"
#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/enhancement/VoiceService.h"
#include "app/dictation/styler/SharedModel.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/integrations/ContactsService.h"
#include "app/meetings/followups/views/FollowUpTabBar.h"
#include "app/notes/NoteAudioPlaybackController.h"
#include "app/notes/NoteStarsManager.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/detail/NoteLeaveSaves.h"
#include "app/notes/detail/views/NoteDetailView.h"
#include "app/notes/recording/FullScreenRecordingFlow.h"
#include "app/notes/recording/views/FullScreenRecordingView.h"
#include "app/notes/views/StatsView.h"
#include "app/onboarding/flow/DictationPlacement.h"
#include "app/settings/views/SettingsView.h"
#include "app/shell/DIContainer.h"
#include "app/shell/views/ContainerServices.h"
#include "app/shell/views/DesktopConnectedAppsView.h"
#include "app/shell/views/DesktopDictationView.h"
#include "app/shell/views/LibraryPageView.h"
#include "app/shell/views/PlaceholderScreen.h"
#include "app/state/AppState.h"
#include "app/state/LibraryDeletion.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/views/SettingsStylePages.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/WorkerPool.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/network/NetworkMonitor.h"
#include "platform/paste/QtPasteboard.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/X11Screens.h"
#include "platform/workspace/Workspace.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QThread>
#include <QUrl>

#ifndef ORV_INSTAGRAM_URL
// Each address can be set from the build by defining its macro beforehand. The value must be a
// string literal, because instagramURL() and its two siblings return it as a const char*.
#define ORV_INSTAGRAM_URL "https://www.instagram.com/orvindle"
#endif
#ifndef ORV_TIKTOK_URL
#define ORV_TIKTOK_URL "https://www.tiktok.com/@orvindle"
#endif
#ifndef ORV_YOUTUBE_URL
#define ORV_YOUTUBE_URL "https://www.youtube.com/@orvindle"
#endif

namespace orv {

namespace {

// Starts from the application's font, so the family is whatever the application uses, while size
// and weight are fixed by the caller. The size is in points, not pixels.
QFont systemFont(double points, QFont::Weight weight) {
  QFont font = QApplication::font();
  font.setPointSizeF(points);
  font.setWeight(weight);
  return font;
}

// Resolves the colour for the theme in force at the time of the call. Paint code calls it afresh
// on each paint; code that stores the result, as the search field's palette does, has to renew it
// when the theme changes.
QColor colour(const DynamicColor& c) {
  return toQColor(c);
}

// The shell's own outlines for the symbols the shared glyphs do not draw.
void drawShellSymbol(QPainter& p, std::string_view name, const QRectF& box, double points,
                     const QColor& c) {
  // The shared glyphs win: an outline below is used just for a name that SymbolGlyph does not
  // know. A shape added there under the same name would take over without a change here.
  if (SymbolGlyph::isKnown(name)) {
    SymbolGlyph::draw(p, name, box, points, QFont::Normal, c);
    return;
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Shapes are measured in units of the point size around the centre of the box, so a larger box
  // adds space around the symbol and does not enlarge it.
  const double s = points;
  const QPointF o = box.center();
  // A 20 point symbol gets a line of about 1.8; at 12 points s / 11 would be 1.09, so the floor of
  // 1.2 applies.
  QPen pen(c, std::max(1.2, s / 11));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  if (name == "magnifyingglass") {
    p.drawEllipse(QPointF(o.x() - s * 0.1, o.y() - s * 0.1), s * 0.32, s * 0.32);
    // The handle starts where the lens ends: from the lens centre at -0.1 to 0.13 is 0.23 on both
    // axes, a distance of about 0.325 against a radius of 0.32.
    p.drawLine(QPointF(o.x() + s * 0.13, o.y() + s * 0.13),
               QPointF(o.x() + s * 0.4, o.y() + s * 0.4));
  } else if (name == "sidebar.left") {
    QRectF r(o.x() - s * 0.5, o.y() - s * 0.38, s, s * 0.76);
    p.drawRoundedRect(r, s * 0.12, s * 0.12);
    p.drawLine(QPointF(r.left() + s * 0.34, r.top()), QPointF(r.left() + s * 0.34, r.bottom()));
  } else if (name == "gearshape.fill") {
    SymbolGlyph::draw(p, "gearshape", box, points, QFont::Normal, c);
  } else if (name == "brain.head.profile") {
    QPainterPath head;
    head.moveTo(o.x() - s * 0.2, o.y() + s * 0.45);
    head.lineTo(o.x() - s * 0.2, o.y() + s * 0.2);
    head.cubicTo(o.x() - s * 0.5, o.y(), o.x() - s * 0.45, o.y() - s * 0.45, o.x(),
                 o.y() - s * 0.45);
    head.cubicTo(o.x() + s * 0.4, o.y() - s * 0.45, o.x() + s * 0.45, o.y() - s * 0.1,
                 o.x() + s * 0.4, o.y() + s * 0.05);
    head.lineTo(o.x() + s * 0.48, o.y() + s * 0.2);
    head.lineTo(o.x() + s * 0.32, o.y() + s * 0.25);
    head.lineTo(o.x() + s * 0.3, o.y() + s * 0.45);
    p.drawPath(head);
    p.drawEllipse(QPointF(o.x() - s * 0.02, o.y() - s * 0.12), s * 0.12, s * 0.12);
  } else if (name == "person.2.wave.2") {
    p.drawEllipse(QPointF(o.x() - s * 0.12, o.y() - s * 0.15), s * 0.14, s * 0.14);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this is
    // the upper half of the ellipse. The other arc of this symbol runs from -60 to +60 degrees and
    // bulges to the right.
    p.drawArc(QRectF(o.x() - s * 0.4, o.y() + s * 0.1, s * 0.56, s * 0.6), 0, 180 * 16);
    p.drawEllipse(QPointF(o.x() + s * 0.22, o.y() - s * 0.08), s * 0.11, s * 0.11);
    p.drawArc(QRectF(o.x() + s * 0.32, o.y() - s * 0.4, s * 0.2, s * 0.5), -60 * 16, 120 * 16);
  } else if (name == "square.grid.2x2") {
    // Two cells and the gap make 0.84 of the size, centred on o: the left column spans -0.42 to
    // -0.06 and the right one 0.06 to 0.42.
    const double cell = s * 0.36, gap = s * 0.12;
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 2; ++col)
        p.drawRoundedRect(QRectF(o.x() - cell - gap / 2 + col * (cell + gap),
                                 o.y() - cell - gap / 2 + row * (cell + gap), cell, cell),
                          s * 0.08, s * 0.08);
  } else if (name == "hand.raised") {
    QRectF palm(o.x() - s * 0.28, o.y() - s * 0.05, s * 0.56, s * 0.5);
    p.drawRoundedRect(palm, s * 0.18, s * 0.18);
    // The fingers stand at -0.21, -0.07, 0.07 and 0.21 of the size; the middle two reach 0.1
    // higher than the outer ones.
    for (int i = 0; i < 4; ++i) {
      double x = o.x() - s * 0.21 + i * s * 0.14;
      p.drawLine(QPointF(x, o.y() - s * 0.05),
                 QPointF(x, o.y() - s * (0.35 + (i == 1 || i == 2 ? 0.1 : 0))));
    }
  } else if (name == "instagram") {
    QRectF r(o.x() - s * 0.45, o.y() - s * 0.45, s * 0.9, s * 0.9);
    p.drawRoundedRect(r, s * 0.25, s * 0.25);
    p.drawEllipse(o, s * 0.2, s * 0.2);
    p.drawPoint(QPointF(o.x() + s * 0.25, o.y() - s * 0.25));
  } else if (name == "icon-tiktok") {
    p.drawLine(QPointF(o.x() + s * 0.05, o.y() - s * 0.45),
               QPointF(o.x() + s * 0.05, o.y() + s * 0.2));
    p.drawEllipse(QPointF(o.x() - s * 0.13, o.y() + s * 0.22), s * 0.18, s * 0.18);
    // The quarter from nine to six o'clock starts at the top of the stem: the centre of its
    // ellipse lies at -0.45, the height where the stem begins.
    p.drawArc(QRectF(o.x() + s * 0.05, o.y() - s * 0.75, s * 0.4, s * 0.6), 180 * 16, 90 * 16);
  } else if (name == "youtube") {
    QRectF r(o.x() - s * 0.5, o.y() - s * 0.34, s, s * 0.68);
    p.drawRoundedRect(r, s * 0.2, s * 0.2);
    QPolygonF play{QPointF(o.x() - s * 0.1, o.y() - s * 0.16), QPointF(o.x() + s * 0.18, o.y()),
                   QPointF(o.x() - s * 0.1, o.y() + s * 0.16)};
    // The frame above is an outline, so the brush is set just now for the solid triangle;
    // restore() drops it again.
    p.setBrush(c);
    p.drawPolygon(play);
  } else {
    SymbolGlyph::draw(p, name, box, points, QFont::Normal, c);
  }
  p.restore();
}

// A symbol in a fixed slot, drawn in a colour that may follow a button's look.
class ShellGlyph final : public QWidget {
public:
  ShellGlyph(std::string name, double points, std::function<QColor()> tint, QWidget* parent)
      : QWidget(parent), name_(std::move(name)), points_(points), tint_(std::move(tint)) {
    // Clicks and hovering pass through to the button the glyph sits in.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setScale(double scale) {
    scale_ = scale;
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QRectF box = rect();
    // Scaling about the centre takes three steps: the centre is moved to the origin, the drawing
    // scaled, and the centre moved back. With scale() alone the symbol would drift away from the
    // top left corner as it grows.
    if (scale_ != 1) {
      p.translate(box.center());
      p.scale(scale_, scale_);
      p.translate(-box.center());
    }
    // The tint is asked for on each paint, so a theme change or a new button state needs a repaint
    // and nothing more. Callbacks that read a button read the one that holds the glyph, so the
    // button is there whenever the glyph is painted.
    drawShellSymbol(p, name_, box, points_, tint_());
  }

private:
  std::string name_;
  double points_;
  std::function<QColor()> tint_;
  double scale_ = 1;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The social profile buttons of the footer.
class MainView::SocialLinkButton final : public ShellButtonBody {
public:
  SocialLinkButton(QString platform, std::string asset, std::string urlString, MainView& main)
      : ShellButtonBody(DesktopShellButtonStyle{}, nullptr), platform(std::move(platform)),
        asset(std::move(asset)), urlString(std::move(urlString)), main_(main) {
    // this-> matters here: the plain name is the constructor's parameter, which the initialiser
    // list has already moved from.
    setToolTip(this->platform);
    setAccessibleName(this->platform);
    setObjectName("social-" + this->platform);
    setFixedHeight(30);
    // The callback mixes the resting and the hovered colour by hoverProgress, so the tint moves
    // along with the scale and the background.
    glyph_ = new ShellGlyph(
        this->asset, 18,
        [this] {
          return mixColour(colour(ShellPalette::tertiaryText()),
                           colour(ShellPalette::secondaryText()), hoverProgress);
        },
        this);
    content()->addWidget(glyph_);
    connect(this, &QAbstractButton::clicked, this, [this] { openSocialLink(); });
  }

  void openSocialLink() {
    QUrl url(QString::fromStdString(urlString), QUrl::StrictMode);
    // A text such as "example" parses as a relative address but names no scheme, so there is
    // nothing to tell which program opens it. It is dropped without a message, as is an empty or
    // malformed one.
    if (urlString.empty() || !url.isValid() || url.scheme().isEmpty())
      return;
    // Goes through the environment, so whoever makes the MainView can put another function in
    // place of the system's opener.
    main_.env_.openURL(urlString);
  }

  const QString platform;
  const std::string asset;
  std::string urlString;
  bool hovering = false;
  double hoverProgress = 0; // 0 at rest, 1 hovered

protected:
  void enterEvent(QEnterEvent* event) override {
    setHovering(true);
    ShellButtonBody::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    setHovering(false);
    ShellButtonBody::leaveEvent(event);
  }
  void paintEvent(QPaintEvent* event) override {
    // At rest nothing is drawn behind the content. In between, the fill's own alpha is multiplied
    // by the progress, so at 0.5 it has half its full strength. It is painted before the base
    // class so that it lies beneath what that draws.
    if (hoverProgress > 0) {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      QColor fill = colour(ShellPalette::pressedFill());
      fill.setAlphaF(fill.alphaF() * hoverProgress);
      p.setBrush(fill);
      p.drawRoundedRect(rect(), 6, 6);
    }
    ShellButtonBody::paintEvent(event);
  }

private:
  // Tint, scale and background ease out over 0.15 s; at once under reduce motion.
  void setHovering(bool on) {
    // hovering flips at once, whereas hoverProgress is moved by ShellMotion::ease, and the
    // callback carries each step to the glyph: 0.5 draws it at 1.06 of its size, 1 at 1.12.
    hovering = on;
    ShellMotion::ease(this, hoverProgress, on ? 1 : 0, main_.animates(), [this] {
      glyph_->setScale(1.0 + 0.12 * hoverProgress);
      update();
    });
  }
  MainView& main_;
  ShellGlyph* glyph_;
};

// ---------------------------------------------------------------------------------------------
// The strip between the sidebar and the detail column that resizes the sidebar.
class MainView::ResizeHandle final : public QWidget {
public:
  explicit ResizeHandle(MainView& main) : QWidget(&main), main_(main) {
    setObjectName("resizeHandle");
    setFixedWidth(10);
    setCursor(Qt::SizeHorCursor);
    setToolTip("Drag to resize sidebar; use Left and Right Arrow when focused");
    setAccessibleName("Resize sidebar");
    setAccessibleDescription("Use Left and Right Arrow to resize");
  }
  // Public so that ResizeHandleAccessible can read and change the same model.
  MainViewModel& model() { return main_.model(); }
  void sync() {
    // While the sidebar is collapsed the handle is out of use: the keyboard cannot reach it, the
    // mouse passes through, and a focus it already holds is given up, since a new focus policy
    // alone does not take that away.
    bool collapsed = model().sidebarCollapsed;
    setFocusPolicy(collapsed ? Qt::NoFocus : Qt::StrongFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents, collapsed);
    if (collapsed && hasFocus())
      clearFocus();
    update();
  }

protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Global coordinates are needed: the handle moves with the sidebar's edge during the drag, so
    // a position relative to the handle would shift under the pointer.
    startX_ = e->globalPosition().x();
    e->accept();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // The model gets the distance from the press, not from the last move: a press at 300 followed
    // by moves to 320 and 330 sends 20 and then 30. A move without a press is ignored.
    if (startX_)
      model().dragChanged(e->globalPosition().x() - *startX_);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Ends the drag in the model just when one was begun here. Forgetting startX_ afterwards makes
    // later moves count for nothing.
    if (startX_)
      model().dragEnded();
    startX_.reset();
    e->accept();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) {
      // The step is announced because a screen reader cannot see a width change in the model.
      // Other keys go to the base class, which leaves them to the parent widget.
      model().stepWidth(e->key() == Qt::Key_Left ? -1 : 1);
      announceValue();
      e->accept();
      return;
    }
    QWidget::keyPressEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    update();
    QWidget::focusInEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    update();
    QWidget::focusOutEvent(e);
  }
  void paintEvent(QPaintEvent*) override {
    // The strip paints nothing until it has the focus. The ring is 42 high and centred: in a strip
    // 600 high its path runs from 279 to 321, and the pen of 2 widens that to 278 and 322.
    if (!hasFocus())
      return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour(ShellPalette::primaryText()), 2));
    QRectF ring(1, (height() - 44) / 2.0 + 1, width() - 2, 42);
    p.drawRoundedRect(ring, 6, 6);
  }

public:
  void announceValue() {
    // Spares the work when no assistive technology is listening.
    if (!QAccessible::isActive())
      return;
    QAccessibleValueChangeEvent event(this, model().sidebarWidth);
    QAccessible::updateAccessibility(&event);
  }

private:
  MainView& main_;
  std::optional<double> startX_;
};

namespace {
// The handle as assistive technologies see it: an adjustable value in points.
class ResizeHandleAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
  explicit ResizeHandleAccessible(MainView::ResizeHandle* handle)
      : QAccessibleWidget(handle, QAccessible::Slider), handle_(handle) {}
  MainViewModel& model() const { return handle_->model(); }
  // The static_cast matters because the class has two bases: the caller reads the void pointer as
  // the interface it asked for, and the value part lies at another address than the widget part.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface)
      return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessible::State state() const override {
    auto s = QAccessibleWidget::state();
    // The widget stays in place when the sidebar collapses but cannot be used, so assistive
    // technologies are told that it is invisible.
    if (model().sidebarCollapsed)
      s.invisible = true;
    return s;
  }
  QString text(QAccessible::Text t) const override {
    switch (t) {
    case QAccessible::Name:
      return "Resize sidebar";
    case QAccessible::Value:
      return QString::fromStdString(MainViewModel::widthValueText(model().sidebarWidth));
    case QAccessible::Description:
      return "Use Left and Right Arrow to resize";
    default:
      return QAccessibleWidget::text(t);
    }
  }
  QVariant currentValue() const override { return model().sidebarWidth; }
  void setCurrentValue(const QVariant& value) override {
    // The caller may pass any number, so it is clamped to the model's range first. The field is
    // written directly, hence the explicit changed() that makes sync() apply the width.
    model().sidebarWidth = MainViewModel::clampWidth(value.toDouble());
    model().changed();
  }
  QVariant maximumValue() const override { return MainViewModel::maxWidth; }
  QVariant minimumValue() const override { return MainViewModel::minWidth; }
  QVariant minimumStepSize() const override { return MainViewModel::widthStep; }
  QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
  void doAction(const QString& name) override {
    // The same steps as the arrow keys, one width step for each call, followed by the same
    // announcement.
    if (name == increaseAction())
      model().stepWidth(+1);
    else if (name == decreaseAction())
      model().stepWidth(-1);
    handle_->announceValue();
  }

private:
  MainView::ResizeHandle* handle_;
};

QAccessibleInterface* resizeHandleAccessible(const QString& className, QObject* object) {
  // The handle has no meta-object of its own: it is found by its type.
  if (className != QLatin1String("QWidget") || !object)
    return nullptr;
  // Plain widgets arrive here too, since the factory is installed for the whole application. For
  // them the cast fails, and null lets Qt go on to its other factories.
  if (auto* handle = dynamic_cast<MainView::ResizeHandle*>(object))
    return new ResizeHandleAccessible(handle);
  return nullptr;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The expanded search field: the glass, the text field and its clear button.
class MainView::SearchField final : public QWidget {
public:
  explicit SearchField(MainView& main) : QWidget(nullptr), main_(main) {
    setObjectName("searchField");
    setFixedHeight(30);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 8, 0);
    row->setSpacing(12);
    auto* glass = new ShellGlyph(
        "magnifyingglass", 12, [] { return colour(ShellPalette::tertiaryText()); }, this);
    glass->setFixedSize(20, 20);
    row->addWidget(glass);
    edit = new QLineEdit(this);
    edit->setObjectName("searchText");
    edit->setFrame(false);
    edit->setPlaceholderText("Search all notes");
    edit->setAccessibleName("Search all notes");
    edit->setFont(systemFont(11, QFont::Normal));
    // Its colours follow the theme through its palette: a style sheet would fix the palette it
    // was polished with.
    edit->setAutoFillBackground(false);
    AppearanceFollower::attach(edit, [e = edit] {
      QPalette p = e->palette();
      p.setColor(QPalette::Base, Qt::transparent);
      p.setColor(QPalette::Text, colour(ShellPalette::primaryText()));
      p.setColor(QPalette::PlaceholderText, colour(ShellPalette::tertiaryText()));
      e->setPalette(p);
    });
    // Focus changes and the Escape and Return keys are handled in eventFilter(), ahead of the
    // field's own handling.
    edit->installEventFilter(this);
    row->addWidget(edit, 1);
    clear = new QPushButton(this);
    clear->setObjectName("clearSearch");
    clear->setFlat(true);
    clear->setToolTip("Clear search");
    clear->setAccessibleName("Clear search");
    clear->setFixedSize(18, 18);
    clear->setStyleSheet("border: none; background: transparent;");
    clear->setCursor(Qt::ArrowCursor);
    auto* x = new ShellGlyph(
        "xmark.circle.fill", 11, [] { return colour(ShellPalette::tertiaryText()); }, clear);
    x->setGeometry(0, 0, 18, 18);
    row->addWidget(clear);
    connect(clear, &QPushButton::clicked, this, [this] { main_.model().clearSearch(); });
    // textEdited reports typing but not setText(), so the text that sync() writes into the field
    // does not come back to the model as a new search.
    connect(edit, &QLineEdit::textEdited, this,
            [this](const QString& text) { main_.model().setSearchText(text.toStdString()); });
  }

  void sync() {
    auto& model = main_.model();
    QString text = QString::fromStdString(model.library.searchText);
    // setText() moves the cursor to the end and clears the undo history, so it is called just when
    // the model holds something else, for instance after the search was cleared. While the user
    // types the two agree and the cursor stays put.
    if (edit->text() != text)
      edit->setText(text);
    clear->setVisible(model.hasSearchQuery());
    // Focus is kept level in both directions: the model's wish is applied here, and eventFilter()
    // reports what the user did. A hidden field cannot take the focus, which is why
    // MainView::sync() shows or hides it before calling this. If setFocus() leads to a
    // notification from the model, that ends at the syncing_ check.
    if (model.library.searchFieldFocused && !edit->hasFocus() && isVisible())
      edit->setFocus(Qt::ShortcutFocusReason);
    else if (!model.library.searchFieldFocused && edit->hasFocus())
      edit->clearFocus();
    update();
  }

  QLineEdit* edit;
  QPushButton* clear;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == edit) {
      if (event->type() == QEvent::FocusIn) {
        main_.model().setSearchFieldFocused(true);
        update();
      } else if (event->type() == QEvent::FocusOut) {
        main_.model().setSearchFieldFocused(false);
        update();
      } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
          // Returning true ends the key here, so neither the field nor a parent acts on it as
          // well.
          main_.model().clearSearch();
          return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
          return true; // Return does nothing here
      }
    }
    return QWidget::eventFilter(watched, event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    bool focused = edit->hasFocus();
    double line = focused ? 1.5 : 0.5;
    // The rectangle is drawn in by half the line, because a pen paints on both sides of its path:
    // a line of 1.5 needs 0.75 of room, or its outer half would be cut off at the widget's edge.
    QRectF r = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(ShellPalette::cardFill()));
    p.drawRoundedRect(r, 6, 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour(focused ? ShellPalette::accent() : ShellPalette::border()), line));
    p.drawRoundedRect(r, 6, 6);
  }

private:
  MainView& main_;
};

// ---------------------------------------------------------------------------------------------
// The avatar inside the account button: the profile picture or the initial, with its ring.
class MainView::Avatar final : public QWidget {
public:
  explicit Avatar(MainView& main) : QWidget(nullptr), main_(main) {
    setObjectName("avatar");
    setFixedSize(32, 32);
    setAttribute(Qt::WA_Hover);
  }
  void sync() {
    const auto& image = main_.appState().profileImage();
    // sync() runs whenever the model changes, so the bytes are decoded just when they differ from
    // those shown. With no image, or with bytes that do not decode, picture_ is null and
    // paintEvent() draws the initial.
    if (image != shown_) {
      shown_ = image;
      picture_ = image ? QImage::fromData(image->bytes.data(), int(image->bytes.size())) : QImage();
    }
    update();
  }
  bool showsPicture() const { return !picture_.isNull(); }

protected:
  void enterEvent(QEnterEvent*) override { setHovering(true); }
  void leaveEvent(QEvent*) override { setHovering(false); }
  void paintEvent(QPaintEvent*) override {
    const double hover = hoverProgress_;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // QRectF gives the true middle, 16 and 16; QRect::center() works in whole pixels and would
    // give 15.
    QPointF c = QRectF(rect()).center();
    if (hover > 0) {
      p.translate(c);
      p.scale(1.0 + 0.06 * hover, 1.0 + 0.06 * hover);
      p.translate(-c);
    }
    QRectF box(0, 0, 32, 32);
    QPainterPath circle;
    circle.addEllipse(box);
    p.save();
    // Cuts the picture or the fill to the circle. The restore() further down lifts the clip, so
    // that the ring is drawn whole.
    p.setClipPath(circle);
    if (!picture_.isNull()) {
      // Scaled to cover the box, not to fit inside it: a picture of 64 by 128 becomes 32 by 64, is
      // centred, and loses 16 at the top and 16 at the bottom.
      QSizeF size = QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
      QRectF target(c.x() - size.width() / 2, c.y() - size.height() / 2, size.width(),
                    size.height());
      p.drawImage(target, picture_);
    } else {
      p.fillRect(box, colour(ShellPalette::accent()));
      p.setPen(QColor(0, 0, 0, int(255 * 0.8)));
      p.setFont(systemFont(14, QFont::DemiBold));
      p.drawText(box, Qt::AlignCenter, QString::fromStdString(main_.model().avatarInitial()));
    }
    p.restore();
    QColor ring = colour(ShellPalette::accent());
    // Hovering takes the ring from 55 percent of its alpha and a width of 1.5 to full alpha and a
    // width of 2. The path is drawn in by half the width, which keeps the outer edge on the
    // circle.
    ring.setAlphaF(ring.alphaF() * (0.55 + 0.45 * hover));
    double width = 1.5 + 0.5 * hover;
    p.setPen(QPen(ring, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box.adjusted(width / 2, width / 2, -width / 2, -width / 2));
  }

private:
  // Ring and scale ease out over 0.15 s; at once under reduce motion.
  void setHovering(bool on) {
    // The flag is written without changed(), so no sync() runs for a mere hover; the repaint comes
    // from the callback.
    main_.model().avatarHovering = on;
    ShellMotion::ease(this, hoverProgress_, on ? 1 : 0, main_.animates(), [this] { update(); });
  }
  double hoverProgress_ = 0;
  MainView& main_;
  std::optional<ProfileImage> shown_;
  QImage picture_;
};

// ---------------------------------------------------------------------------------------------

const char* MainView::instagramURL() {
  return ORV_INSTAGRAM_URL;
}
const char* MainView::tiktokURL() {
  return ORV_TIKTOK_URL;
}
const char* MainView::youtubeURL() {
  return ORV_YOUTUBE_URL;
}

namespace {

MainView::Environment applicationEnvironment() {
  // The constructor has no fallback for these four, so an environment that leaves them null goes
  // without: no speech model card on the dictation page and no watching of the network. The
  // connected apps page alone turns to the container when it finds no integrations.
  MainView::Environment env;
  env.integrations = &DIContainer::shared().integrationManager();
  env.speechModel = &WhisperModelStore::shared();
  env.network = &NetworkMonitor::shared();
  env.outbox = &DIContainer::shared().takeNoteOutbox();
  return env;
}

} // namespace

MainView::MainView(AppState& state, QWidget* parent)
    : MainView(state, applicationEnvironment(), parent) {}

MainView::MainView(AppState& state, Environment environment, QWidget* parent)
    : QWidget(parent), state_(state), env_(std::move(environment)) {
  setObjectName("mainView");
  // The factory belongs to the whole process, so a static initialiser installs it once, however
  // many main views are made.
  static const bool installed = [] {
    QAccessible::installFactory(resizeHandleAccessible);
    return true;
  }();
  (void)installed;
  // From here down each service the caller left out gets the application's own, and one that was
  // given is kept. This has to be finished before the model is made, since the model and
  // LibraryDeletion are handed what these pointers refer to.
  if (!env_.clock)
    env_.clock = &Clock::system();
  if (!env_.main)
    env_.main = &MainExecutor::shared();
  if (!env_.notifications)
    env_.notifications = &NotificationCenter::defaultCenter();
  if (!env_.fetchNotes)
    env_.fetchNotes = [main = env_.main](std::function<void(Outcome<NotesResponse>)> done) {
      // The client answers on a worker; the model and the pages that draw it live here.
      return DIContainer::shared().notesService().apiClient.get<NotesResponse>(
          "/api/notes", [main, done = std::move(done)](Outcome<NotesResponse> reply) {
            main->post([done, reply = std::move(reply)] { done(reply); });
          });
    };
  if (!env_.applyingSources)
    env_.applyingSources = [](std::vector<Note> notes) {
      return DIContainer::shared().notesCache().applyingSources(std::move(notes));
    };
  if (!env_.notesService)
    env_.notesService = &DIContainer::shared().notesService();
  if (!env_.notesCache)
    env_.notesCache = &DIContainer::shared().notesCache();
  if (!env_.pasteboard) {
    // An object made here is kept in an owned member while env_ holds a plain pointer to it. One
    // that came from the caller stays the caller's and is not deleted.
    ownedPasteboard_ = std::make_unique<QtPasteboard>();
    env_.pasteboard = ownedPasteboard_.get();
  }
  if (!env_.stars)
    env_.stars = &NoteStarsManager::shared();
  // Kept as a function, so that animates() asks again before each animation.
  if (!env_.reduceMotion)
    env_.reduceMotion = [] { return ReduceMotion::isOn(); };
  if (!env_.openURL)
    env_.openURL = [](const std::string& url) { return Workspace::shared().openURL(url); };
  if (!env_.noteAudioPlayer) {
    ownedPlayer_ = std::make_unique<NoteAudioPlaybackController>();
    env_.noteAudioPlayer = ownedPlayer_.get();
  }

  // Callbacks handed to other objects hold this guarded pointer: they may be called after the
  // window is gone, and the pointer is null by then.
  QPointer<MainView> self(this);
  // The model and the deletion helper need each other. LibraryDeletion takes model_->library at
  // construction, so the model comes first, and it reaches deletion_ through the window at the
  // time of the call, when both exist.
  model_ = std::make_unique<MainViewModel>(
      MainViewModel::Dependencies{state_,
                                  *env_.clock,
                                  *env_.main,
                                  env_.fetchNotes,
                                  env_.applyingSources,
                                  [self](std::vector<int64_t> ids) {
                                    if (self)
                                      self->deletion_->bulkDeleteNotes(std::move(ids));
                                  },
                                  env_.noteAudioPlayer,
                                  env_.notifications,
                                  {},
                                  env_.outbox});
  deletion_ = std::make_unique<LibraryDeletion>(
      LibraryDeletion::Dependencies{state_,
                                    model_->library,
                                    *env_.notesService,
                                    *env_.notesCache,
                                    *env_.main,
                                    env_.noteAudioPlayer,
                                    [self](std::function<void()> done) {
                                      // done runs even when the window is gone, so a caller that
                                      // waits for the end of the refresh is not left hanging.
                                      if (self)
                                        self->model().refreshNotes(std::move(done));
                                      else if (done)
                                        done();
                                    },
                                    {}});
  setFocusPolicy(Qt::StrongFocus);
  // The widgets have to exist before the model is observed, since sync() uses them without testing
  // for null.
  build();
  modelToken_ = model_->observe([this] { sync(); });
  // The present state is passed on once, and later changes through the observer. That observer
  // captures this unguarded, so it depends on the destructor removing it.
  if (NetworkMonitor* network = env_.network) {
    model_->networkChanged(network->isConnected());
    networkToken_ =
        network->observe([this, network] { model_->networkChanged(network->isConnected()); });
  }
  observeRecordingCommands();
  // The first drawing does not wait for a change in the model.
  sync();
}

// The Recording menu's "New Recording" and "Stop Recording" drive the full-screen recording.
void MainView::observeRecordingCommands() {
  QPointer<MainView> self(this);
  // Wraps an action so that it runs on the main executor and not inside the sender's call. The
  // window may close between the notification and that turn, so the pointer is tested when the
  // action runs.
  auto onMain = [self, main = env_.main](std::function<void(MainView&)> act) {
    return [self, main, act](const Notification&) {
      main->post([self, act] {
        if (self)
          act(*self);
      });
    };
  };
  // The action sets the model's flag and nothing else. syncRecording() opens the screen from it,
  // so a second "New Recording" with a screen already open makes no second one.
  recordingObservers_.push_back(env_.notifications->addObserver(
      "startRecording", onMain([](MainView& view) { view.model().setShowRecording(true); })));
  recordingObservers_.push_back(env_.notifications->addObserver(
      "stopRecording", onMain([](MainView& view) {
        // The cast yields null with no recording open, or with a screen of another type from
        // env_.makeRecording. The state is tested as well, so the command stops a running
        // recording and does nothing in other states.
        auto* screen = dynamic_cast<FullScreenRecordingView*>(view.recording_.data());
        if (screen && screen->flow().recordingState().is(RecordingState::Kind::recording))
          screen->flow().stopRecording();
      })));
}

MainView::~MainView() {
  // Sources of new calls are cut off first: notifications, the player's signals, the network and
  // the model's observer. The notification centre and the player may belong to the caller and live
  // on after the window, so a registration left behind would call into a deleted object.
  for (auto token : recordingObservers_)
    env_.notifications->removeObserver(token);
  for (auto [signal, token] : playerTokens_)
    signal->disconnect(token);
  if (env_.network)
    env_.network->removeObserver(networkToken_);
  model_->stopObserving(modelToken_);
  // Called after stopObserving(), so whatever it changes does not start a sync() in a window that
  // is being taken down.
  model_->disappear();
  if (alert_)
    delete alert_.data();
  // The pages and bars observe the model: they go before it.
  for (auto* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    delete child;
}

NoteAudioPlaybackController& MainView::noteAudioPlayer() {
  return *env_.noteAudioPlayer;
}

NoteLeaveSaves& MainView::leaveSaves() {
  // Made on the first call and kept. buildLibrary() makes that call during construction, so
  // window() is the top-level widget as it stands at that time.
  if (!leaveSaves_)
    leaveSaves_ = NoteDetailView::makeLeaveSaves(ContainerServices::noteScreen(), state_, window());
  return *leaveSaves_;
}

bool MainView::reduceMotion() const {
  return env_.reduceMotion();
}

bool MainView::animates() const {
  // Before the first show, in a hidden window or under reduce motion, changes take effect at once.
  // That is why the first drawing neither slides nor fades.
  return appeared_ && isVisible() && !reduceMotion();
}

SettingsView* MainView::settingsView() const {
  // Null as well when env_.makePage supplied a settings page of another type, so callers have to
  // test the result.
  return abovePage_ == SidebarItem::settings ? qobject_cast<SettingsView*>(above_.data()) : nullptr;
}

void MainView::refresh() {
  sync();
}

void MainView::openSettings(SettingsCategory category, std::optional<std::string> section) {
  // The page itself is built in syncRouting(), from the category and section the model then holds.
  model_->openSettings(category, std::move(section));
}

// ---- building

ShellButtonBody* MainView::makeRow(const QString& label, const char* symbol, const char* name) {
  // Shared by the navigation and the footer rows. The row has no parent yet; the layout it is
  // added to gives it one. symbol and name come in as plain character pointers, so both must end
  // in a null character.
  auto* row = new ShellButtonBody(DesktopShellButtonStyle{}, nullptr);
  row->setObjectName(name);
  row->setToolTip(label);
  row->setAccessibleName(label);
  row->setFixedHeight(44);
  row->content()->setContentsMargins(12, 0, 12, 0);
  row->content()->setSpacing(12);
  // The colour is read from the row's style on each paint, so the symbol follows the row's look
  // without further code.
  auto* glyph = new ShellGlyph(
      symbol, 20, [row] { return row->style().labelColor(); }, row);
  glyph->setFixedSize(20, 20);
  row->content()->addWidget(glyph);
  auto* text = new QLabel(label, row);
  text->setFont(systemFont(14, QFont::Medium));
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->content()->addWidget(text, 1);
  // Labels are collected so that sync() can hide them when the sidebar collapses. The navigation
  // loop in buildSidebar() takes its own labels out again and keeps them by item.
  footerLabels_.push_back(text);
  return row;
}

// Makes the widgets of the expanded and the collapsed form together. Later sync() just shows and
// hides them and changes their margins, so a collapse neither makes nor deletes a widget.
QWidget* MainView::buildSidebar() {
  auto* column = new QWidget;
  column->setObjectName("sidebar");
  column->setAccessibleName("Main navigation");
  column->setAutoFillBackground(false);
  auto* stack = new QVBoxLayout(column);
  stack->setContentsMargins(14, 16, 14, 16);
  stack->setSpacing(24);

  // Brand header.
  auto* brand = new QWidget(column);
  auto* brandRow = new QHBoxLayout(brand);
  brandRow->setContentsMargins(4, 8, 4, 0);
  brandRow->setSpacing(8);
  auto* icon = new QLabel(brand);
  icon->setObjectName("brandIcon");
  icon->setFixedSize(32, 32);
  icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  brandRow->addWidget(icon);
  brandName_ = new QLabel("Orvindle", brand);
  brandName_->setFont(systemFont(14, QFont::DemiBold));
  brandRow->addWidget(brandName_, 1);
  // The search field sits 12 points closer to the header than the other blocks.
  auto* top = new QVBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(24 - 12);
  top->addWidget(brand);
  stack->addLayout(top);

  // Search, in both forms.
  auto* searchSlot = new QWidget(column);
  // The field and the button share one slot: sync() shows the field in the wide sidebar and the
  // button in the collapsed one.
  auto* searchStack = new QVBoxLayout(searchSlot);
  searchStack->setContentsMargins(0, 0, 0, 0);
  search_ = new SearchField(*this);
  searchStack->addWidget(search_);
  searchButton_ = new ShellButtonBody(DesktopShellButtonStyle{}, searchSlot);
  searchButton_->setObjectName("searchButton");
  searchButton_->setToolTip("Search all notes (Ctrl+F)");
  searchButton_->setAccessibleName("Search all notes");
  searchButton_->setFixedHeight(30);
  auto* glass = new ShellGlyph(
      "magnifyingglass", 14, [this] { return searchButton_->style().labelColor(); }, searchButton_);
  searchButton_->content()->addWidget(glass);
  connect(searchButton_, &QAbstractButton::clicked, this, [this] { model_->revealSearchField(); });
  searchStack->addWidget(searchButton_);
  top->addWidget(searchSlot);

  // Navigation rows.
  auto* nav = new QWidget(column);
  auto* navStack = new QVBoxLayout(nav);
  navStack->setContentsMargins(0, 0, 0, 0);
  navStack->setSpacing(4);
  // The order in this list is the order on screen, and the first four match Ctrl+1 to Ctrl+4 in
  // installShortcuts(), so the two lists have to change together.
  for (auto item : {SidebarItem::insights, SidebarItem::dictation, SidebarItem::notes,
                    SidebarItem::meetingNotes, SidebarItem::connectedApps}) {
    // The label is converted by its data and size and needs no terminator. The symbol further down
    // goes on as a bare pointer and does need one.
    auto label = QString::fromUtf8(MainViewModel::label(item).data(),
                                   int(MainViewModel::label(item).size()));
    auto* row = makeRow(label, MainViewModel::symbol(item).data(),
                        ("row-" + std::string(rawValue(item))).c_str());
    // makeRow() has just appended this label to footerLabels_. Moving it over leaves that list
    // with the labels of the three footer rows.
    rowLabels_[item] = footerLabels_.back();
    footerLabels_.pop_back();
    connect(row, &QAbstractButton::clicked, this,
            [this, item] { model_->selectSidebarItem(item); });
    rows_[item] = row;
    navStack->addWidget(row);
  }
  stack->addWidget(nav);
  stack->addStretch(1);

  // Footer.
  auto* footer = new QWidget(column);
  auto* footerStack = new QVBoxLayout(footer);
  footerStack->setContentsMargins(0, 0, 0, 0);
  footerStack->setSpacing(4);
  settingsRow_ = makeRow("Settings", "gearshape", "row-settings");
  // Replaces the plain tooltip from makeRow() to show the shortcut.
  settingsRow_->setToolTip("Settings (Ctrl+,)");
  connect(settingsRow_, &QAbstractButton::clicked, this,
          [this] { openSettings(SettingsCategory::general); });
  // Privacy and terms are categories of Settings too, so these rows open the same page as the one
  // above, at another place.
  privacyRow_ = makeRow("Privacy Policy", "hand.raised", "row-privacyPolicy");
  connect(privacyRow_, &QAbstractButton::clicked, this,
          [this] { openSettings(SettingsCategory::privacyPolicy); });
  termsRow_ = makeRow("Terms of Service", "doc.text", "row-termsOfUse");
  connect(termsRow_, &QAbstractButton::clicked, this,
          [this] { openSettings(SettingsCategory::termsOfUse); });
  footerStack->addWidget(settingsRow_);
  footerStack->addWidget(privacyRow_);
  footerStack->addWidget(termsRow_);
  socialLinks_ = new QWidget(footer);
  socialLinks_->setObjectName("socialLinks");
  socialLinks_->setAccessibleName("Follow Orvindle");
  // sync() turns this layout to run from top to bottom when the sidebar collapses, so that the
  // buttons stack in the narrow column.
  auto* links = new QBoxLayout(QBoxLayout::LeftToRight, socialLinks_);
  links->setContentsMargins(0, 8, 0, 0);
  links->setSpacing(4);
  for (auto [platform, asset, url] : {std::tuple{"Instagram", "instagram", instagramURL()},
                                      std::tuple{"TikTok", "icon-tiktok", tiktokURL()},
                                      std::tuple{"YouTube", "youtube", youtubeURL()}}) {
    auto* button = new SocialLinkButton(platform, asset, url, *this);
    button->setParent(socialLinks_);
    links->addWidget(button, 1);
    socialButtons_.push_back(button);
  }
  footerStack->addWidget(socialLinks_);
  stack->addWidget(footer);

  sidebarScroll_ = new QScrollArea;
  sidebarScroll_->setObjectName("sidebarColumn");
  sidebarScroll_->setWidget(column);
  // The scroll area keeps the footer within reach in a low window, even with both bars hidden. The
  // column is resized with the viewport, so it follows the sidebar's width.
  sidebarScroll_->setWidgetResizable(true);
  sidebarScroll_->setFrameShape(QFrame::NoFrame);
  sidebarScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sidebarScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The viewport must stay unfilled, or it would cover the rounded background that
  // MainView::paintEvent() draws under the sidebar.
  sidebarScroll_->viewport()->setAutoFillBackground(false);
  column->setAutoFillBackground(false);
  // No style sheet here: one would fix the labels' colours in the theme of the moment.
  sidebarScroll_->setAutoFillBackground(false);
  return sidebarScroll_;
}

QWidget* MainView::buildTopBar() {
  auto* bar = new QWidget;
  bar->setObjectName("topBar");
  bar->setFixedHeight(72);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(24, 0, 24, 0);
  row->setSpacing(12);

  toggle_ = new ShellButtonBody(DesktopShellButtonStyle{}, bar);
  toggle_->setObjectName("sidebarToggle");
  toggle_->setFixedSize(44, 44);
  auto* glyph = new ShellGlyph(
      "sidebar.left", 14, [this] { return toggle_->style().labelColor(); }, toggle_);
  toggle_->content()->addWidget(glyph);
  connect(toggle_, &QAbstractButton::clicked, this, [this] { model_->toggleSidebar(); });
  row->addWidget(toggle_);

  title_ = new QLabel(bar);
  title_->setObjectName("pageTitle");
  title_->setFont(systemFont(14, QFont::DemiBold));
  row->addWidget(title_);
  // The tab bar and the title take turns in the same place; sync() shows one and hides the other.
  tabBar_ = new FollowUpTabBar(*model_->followUpTabs, 32, 150, bar);
  tabBar_->setObjectName("followUpTabBar");
  row->addWidget(tabBar_, 1);
  row->addStretch(1);

  account_ = new ShellButtonBody(DesktopShellButtonStyle{}, bar);
  account_->setObjectName("accountButton");
  account_->setToolTip("Account settings");
  account_->setAccessibleName("Account settings");
  account_->content()->setContentsMargins(6, 6, 6, 6);
  // The avatar does not handle mouse presses, so Qt hands them on to the button around it and a
  // click on the picture opens the account settings.
  avatar_ = new Avatar(*this);
  account_->content()->addWidget(avatar_);
  connect(account_, &QAbstractButton::clicked, this,
          [this] { openSettings(SettingsCategory::account); });
  row->addWidget(account_);
  return bar;
}

void MainView::build() {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(22, 22, 22, 22); // 12 to the frame, 10 inside it
  outer->setSpacing(0);
  shell_ = this;
  sidebar_ = buildSidebar();
  outer->addWidget(sidebar_);
  handle_ = new ResizeHandle(*this);
  outer->addWidget(handle_);

  // paintEvent() and syncRecording() reach this column as pageArea_->parentWidget(), so pageArea_
  // has to stay its direct child.
  auto* detail = new QWidget(this);
  detail->setObjectName("detailColumn");
  auto* column = new QVBoxLayout(detail);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildTopBar());
  pageArea_ = new QWidget(detail);
  pageArea_->setObjectName("pageArea");
  // The pages lie over one another and are in no layout, so their size has to follow the area by
  // hand: the filter calls layoutPages() on a resize.
  pageArea_->installEventFilter(this);
  column->addWidget(pageArea_, 1);
  outer->addWidget(detail, 1);

  // The library takes pageArea_ as its parent, so it comes after the columns.
  buildLibrary();
  installShortcuts();
}

void MainView::buildLibrary() {
  QPointer<MainView> self(this);
  // The page is given references to the model's library state and to services the window may own,
  // so it has to go before them. ~MainView() sees to that by deleting the child widgets itself
  // instead of leaving them to the base class.
  library_ =
      new LibraryPageView(LibraryPageView::Environment{
                              state_,
                              model_->library,
                              [this] { return model_->currentPage(); },
                              // The page redraws itself after it changed the state: the shell
                              // follows without drawing the page again beneath its own handler.
                              [this] {
                                // A click in the library runs like this: the page changes the
                                // state, this sets the flag, the model notifies, sync() updates
                                // the shell but skips library_->refresh(), and the flag is
                                // cleared. It relies on changed() calling its observers before it
                                // returns.
                                pageChanging_ = true;
                                model_->changed();
                                pageChanging_ = false;
                              },
                              [this] { model_->refreshNotes(); },
                              *deletion_,
                              *env_.noteAudioPlayer,
                              *env_.notesCache,
                              *env_.stars,
                              *model_->followUpTabs,
                              *env_.pasteboard,
                              *env_.clock,
                              *env_.main,
                              env_.integrations,
                              &leaveSaves(),
                              {},
                              [this](const std::string& key) { model_->retrySetAsideNote(key); },
                              [this] { model_->sendEarlierNotes(); }},
                          pageArea_);
  // The cards show the player's state.
  auto& player = *env_.noteAudioPlayer;
  // The redraw is queued, so it happens after the signal's handlers have finished and on the
  // window's own thread. self is tested again there, because the window may have closed in
  // between.
  for (Signal<>* signal : {&player.activeNoteId.changed, &player.isPlaying.changed,
                           &player.loadingNoteId.changed, &player.playbackErrorNoteId.changed})
    playerTokens_.emplace_back(signal, signal->connect([self] {
      if (self)
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
              if (self && self->library_)
                self->library_->refresh();
            },
            Qt::QueuedConnection);
    }));
}

QWidget* MainView::libraryPage() const {
  return library_;
}

void MainView::installShortcuts() {
  auto add = [this](const QKeySequence& keys, std::function<void()> action, const char* name) {
    // WindowShortcut makes the keys work wherever the focus is in the window. The object name
    // matters for Settings: showEvent() finds that shortcut by it.
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setObjectName(name);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
  };
  const std::pair<int, SidebarItem> digits[] = {{Qt::Key_1, SidebarItem::insights},
                                                {Qt::Key_2, SidebarItem::dictation},
                                                {Qt::Key_3, SidebarItem::notes},
                                                {Qt::Key_4, SidebarItem::meetingNotes}};
  for (auto [key, item] : digits)
    add(
        QKeySequence(Qt::CTRL | Qt::Key(key)),
        [this, item = item] { model_->selectSidebarItem(item); }, "shortcut-row");
  add(
      QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] { openSettings(SettingsCategory::general); },
      "shortcut-settings");
  add(
      QKeySequence(Qt::CTRL | Qt::Key_F),
      [this] {
        // In the collapsed sidebar there is no field to focus, so the model is asked to reveal it.
        // With the field in view, setting the focus is enough.
        if (model_->sidebarCollapsed)
          model_->revealSearchField();
        else
          model_->setSearchFieldFocused(true);
      },
      "shortcut-search");
  add(
      QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), [this] { model_->toggleSidebar(); },
      "shortcut-sidebar");
}

// ---- following the state

void MainView::sync() {
  // Widgets live on the GUI thread: a change announced elsewhere is drawn on its next turn.
  if (QThread::currentThread() != thread()) {
    // The call is bound to this object, so Qt drops it if the window is destroyed before that
    // turn.
    QMetaObject::invokeMethod(
        this, [this] { sync(); }, Qt::QueuedConnection);
    return;
  }
  // Drawing can change the model in turn, as when a focus change is reported back by the search
  // field. The nested call returns here; otherwise sync() would run inside itself on a
  // half-updated window.
  if (syncing_)
    return;
  syncing_ = true;
  auto& m = *model_;
  bool collapsed = m.sidebarCollapsed;

  // Only the collapse moves along the shell curve; the drag and the keys resize at once.
  bool collapseChanged = shownCollapsed_.has_value() && *shownCollapsed_ != collapsed;
  // The value is empty before the first run, so a window that opens collapsed is drawn that way
  // without sliding.
  shownCollapsed_ = collapsed;
  ShellMotion::resizeSidebar(sidebar_, int(std::lround(m.sidebarColumnWidth())),
                             collapseChanged && animates());
  brandName_->setVisible(!collapsed);
  search_->setVisible(!collapsed);
  searchButton_->setVisible(collapsed);
  // The collapsed sidebar shows no search text, so the button's selected look tells that a query
  // is set.
  searchButton_->setSelected(m.hasSearchQuery());
  for (auto& [item, row] : rows_) {
    row->setSelected(m.isNavigationRowSelected(item));
    // With no margins and centred content, the symbol alone sits in the middle of the narrow
    // column. The empty alignment lets the content fill the row again.
    row->content()->setContentsMargins(collapsed ? 0 : 12, 0, collapsed ? 0 : 12, 0);
    row->content()->setAlignment(collapsed ? Qt::AlignCenter : Qt::Alignment());
    rowLabels_[item]->setVisible(!collapsed);
  }
  settingsRow_->setSelected(m.isSettingsRowSelected());
  privacyRow_->setSelected(m.isLegalRowSelected(SettingsCategory::privacyPolicy));
  termsRow_->setSelected(m.isLegalRowSelected(SettingsCategory::termsOfUse));
  for (auto* row : {settingsRow_, privacyRow_, termsRow_})
    row->content()->setContentsMargins(collapsed ? 0 : 12, 0, collapsed ? 0 : 12, 0);
  for (auto* label : footerLabels_)
    label->setVisible(!collapsed);
  if (auto* links = qobject_cast<QBoxLayout*>(socialLinks_->layout())) {
    links->setDirection(collapsed ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    links->setSpacing(collapsed ? 2 : 4);
  }
  // This has to follow the visibility changes above, because the field takes the focus just when
  // it is visible.
  search_->sync();
  handle_->sync();

  toggle_->setToolTip(collapsed ? "Expand sidebar" : "Collapse sidebar");
  toggle_->setAccessibleName(toggle_->toolTip());
  bool tabs = m.showsFollowUpTabBar();
  tabBar_->setVisible(tabs);
  title_->setVisible(!tabs);
  title_->setText(QString::fromStdString(m.topBarTitle()));
  avatar_->sync();

  // The order goes from the bottom layer up: pages, the library's content, then the recording and
  // the question that lie over them.
  syncRouting();
  if (!pageChanging_)
    library_->refresh();
  syncRecording();
  syncAlert();
  syncing_ = false;
}

void MainView::syncRouting() {
  auto& m = *model_;
  // The library stays in place; hidden it is transparent, inert and out of the tree.
  bool visible = m.isLibraryVisible();
  library_->setVisible(visible);
  library_->setEnabled(visible);

  // A change of page or of search fades the page area in along the shell curve.
  auto pageKey = std::make_pair(m.currentPage(), m.isSearchActive());
  // There is no fade on the first run, when shownPage_ is still empty, nor when both parts of the
  // key are as they were.
  if (shownPage_ && *shownPage_ != pageKey && animates())
    WidgetFade::fadeIn(pageArea_, ShellMotion::shellMilliseconds, ShellMotion::shellCurve());
  shownPage_ = pageKey;

  // An empty value means that nothing lies above the library.
  std::optional<SidebarItem> wanted = m.pageAboveLibrary();
  bool rebuild = wanted != abovePage_;
  if (wanted == SidebarItem::settings && m.settingsPageIdentity() != settingsIdentity_)
    rebuild = true; // a new category or section starts a new page
  if (rebuild) {
    if (above_) {
      above_->hide(); // out of the tree and the focus chain before it goes
      // deleteLater() and not delete: this can run inside a handler of the very page that goes,
      // such as the Escape shortcut of Settings, and that handler still has to return.
      above_->deleteLater();
    }
    above_ = nullptr;
    // Recorded even if makeAbovePage() returns null, so a page without a widget is not tried again
    // on each sync().
    abovePage_ = wanted;
    settingsIdentity_.clear();
    if (wanted) {
      above_ = makeAbovePage(*wanted);
      // Remembered so that a later sync() can tell a new category or section from the one on show.
      if (wanted == SidebarItem::settings)
        settingsIdentity_ = m.settingsPageIdentity();
      if (above_) {
        above_->setParent(pageArea_);
        // setParent() hides a widget, so show() has to follow it. raise() then puts the page in
        // front of the library, which fills the same area.
        above_->show();
        above_->raise();
      }
    }
  }
  // A page made just now has no place yet; this gives it the whole area.
  layoutPages();
}

QWidget* MainView::makeAbovePage(SidebarItem page) {
  // The environment's factory goes first and may return null to leave a page to the cases below.
  // syncRouting() takes over whatever is returned by giving it a parent.
  if (env_.makePage)
    if (auto* made = env_.makePage(*this, page))
      return made;
  QPointer<MainView> self(this);
  switch (page) {
  case SidebarItem::dictation: {
    auto* view = new DesktopDictationView(
        [self] {
          if (self)
            self->openSettings(SettingsCategory::hotkey);
        },
        state_.settings(), *env_.clock);
    view->setObjectName("dictationPage");
    // The card is made just when there is a model store to report on.
    if (env_.speechModel)
      view->addNoticeCard(new SpeechModelCard(*env_.speechModel));
    return view;
  }
  case SidebarItem::insights: {
    auto* view = new StatsView(state_, state_.settings());
    view->setObjectName("insightsPage");
    return view;
  }
  case SidebarItem::connectedApps: {
    // The page needs a manager, so without one in the environment it takes the container's. The
    // last argument reads the setting at the time of each call and does not copy it here.
    auto* view = new DesktopConnectedAppsView(
        env_.integrations ? *env_.integrations : DIContainer::shared().integrationManager(),
        [self](SettingsCategory category, std::optional<std::string> section) {
          if (self)
            self->openSettings(category, std::move(section));
        },
        [store = &state_.settings()] { return store->boolValue("calendarPluginEnabled"); });
    view->setObjectName("connectedAppsPage");
    return view;
  }
  case SidebarItem::settings:
    return makeSettings();
  // The remaining items have no widget to lay above the library.
  default:
    return nullptr;
  }
}

SettingsView* MainView::makeSettings() {
  SettingsView::Environment environment{state_.settings(),
                                        AudioInputDeviceManager::shared(),
                                        Accessibility::shared(),
                                        Workspace::shared(),
                                        MainExecutor::shared(),
                                        {},
                                        {},
                                        {},
                                        SettingsView::projectVersion()};
  QPointer<MainView> self(this);
  // The services are made only when a page needs them.
  environment.services.appState = &state_;
  environment.services.apiClient = [] { return &DIContainer::shared().apiClient(); };
  environment.services.integrations = [] { return &DIContainer::shared().integrationManager(); };
  environment.services.contacts = [] { return &ContactsService::shared(); };
  environment.services.anyScreenHasNotch = [] { return anyScreenHasNotch(X11Screens::shared()); };
  environment.services.customDictionary = [self] {
    auto& service = DIContainer::shared().customDictionaryService();
    // Pending words belong to the account that was signed in when they were edited.
    std::string user;
    if (self && self->state_.user())
      user = std::to_string(self->state_.user()->id);
    // The id is copied and not looked up later, so the service keeps the account that was signed
    // in when the page asked for it.
    service.setCurrentUser([user] { return user; });
    return &service;
  };
  environment.services.clipboardText = []() -> std::optional<std::string> {
    // An empty clipboard and one that holds no text look the same here, and both give nullopt.
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
      return std::nullopt;
    return text.toStdString();
  };
  // Set just when there is a model store to ask. Phase and variant are read on each call, so the
  // note tells the store's state at that moment.
  if (WhisperModelStore* model = env_.speechModel)
    environment.services.languageNote = [model](const std::string& code) {
      return SpeechModelStatus::languageNote(code, TranscriptionLanguage::displayName(code),
                                             model->phase(), model->modelVariant());
    };
  environment.services.uiSnapshot = QCoreApplication::arguments().contains("--ui-snapshot");
  SettingsStore* store = &state_.settings();
  // One factory serves the three categories registered below. It captures the settings store and
  // not the window, and the pane is guarded because the callback may outlive it.
  auto appStyles = [store](SettingsView& view) -> QWidget* {
    QPointer<SettingsView> pane(&view);
    return SettingsStylePages::appStylesPage({*store, DIContainer::shared().integrationManager(),
                                              Clock::system(), ReduceMotion::isOn(), [pane] {
                                                if (pane)
                                                  pane->showCategory(
                                                      SettingsCategory::customDictionary);
                                              }});
  };
  environment.pages[SettingsCategory::writingStyle] = appStyles;
  environment.pages[SettingsCategory::aiPrompt] = appStyles;
  environment.pages[SettingsCategory::learnFromWriting] = appStyles;
  environment.pages[SettingsCategory::styles] = [store](SettingsView&) -> QWidget* {
    return SettingsStylePages::stylesPage(
        {*store,
         PersonStyleStore::shared(),
         MainExecutor::shared(),
         WorkerPool::shared(),
         Clock::system(),
         [] { return OnDeviceStyler::sharedModel(); },
         StylesSettingsView::personWriter(),
         [] {
           // An empty first name is passed on as no name at all, so the page does not have to tell
           // the two apart.
           std::string name = DIContainer::shared().voiceService()->userFirstName();
           return name.empty() ? std::nullopt : std::optional<std::string>(name);
         },
         {}});
  };
  auto category = model_->settingsCategory;
  // The third option is true just for the terms and the privacy policy, whichever way they were
  // opened.
  SettingsView::Options options{category,
                                model_->settingsSection,
                                category == SettingsCategory::termsOfUse ||
                                    category == SettingsCategory::privacyPolicy,
                                {}};
  auto* view = new SettingsView(std::move(environment), std::move(options));
  view->setObjectName("settingsPage");
  // Moving inside the pane is where Settings reopens next time; the pane itself stays.
  connect(view, &SettingsView::pageChanged, this, [this](SettingsCategory changed) {
    // There is nothing to record if the pane reports the category the model already holds.
    if (changed == model_->settingsCategory)
      return;
    model_->settingsCategory = changed;
    model_->settingsSection.reset();
    // The identity is updated before changed(). Otherwise the sync() that follows would find a new
    // identity, and syncRouting() would replace the pane in which the user has just moved.
    settingsIdentity_ = model_->settingsPageIdentity();
    model_->changed();
  });
  // Escape leaves Settings for the dictation page.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), view);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [self] {
    if (self)
      self->state_.setSelectedSidebarItem(SidebarItem::dictation);
  });
  return view;
}

// Called on a resize of the window or of the page area and at the end of syncRouting(), since none
// of these widgets is in a layout. The recording fills the whole view, the others the page area
// alone.
void MainView::layoutPages() {
  QRect area = pageArea_->rect();
  if (library_)
    library_->setGeometry(area);
  if (above_)
    above_->setGeometry(area);
  if (recording_)
    recording_->setGeometry(rect());
}

void MainView::syncRecording() {
  auto& m = *model_;
  // The flag is compared with the widget, so one run opens a screen, closes it or leaves it alone.
  // Setting the flag again while the screen is open has no effect here.
  if (m.showRecording && !recording_) {
    QPointer<MainView> self(this);
    if (env_.makeRecording)
      recording_ = env_.makeRecording(*this);
    else
      recording_ = new FullScreenRecordingView(
          ContainerServices::recordingScreen(), state_, m.recordingWorkflow,
          [self] {
            if (self)
              self->model().recordingDismissed();
          },
          [self](const Note& note) {
            if (self)
              self->model().recordingSaved(note);
          });
    // exchange() empties the field as it reads it, so a kept recording is handed over once and not
    // again to the next screen.
    if (auto kept = std::exchange(m.keptRecording, std::nullopt))
      if (auto* view = dynamic_cast<FullScreenRecordingView*>(recording_.data()))
        view->flow().makeNoteFromKept(kept->folder, kept->audio, kept->seconds);
    recording_->setParent(this);
    recording_->setObjectName("fullScreenRecording");
    recording_->setGeometry(rect());
    recording_->show();
    recording_->raise();
    if (animates())
      WidgetFade::fadeIn(recording_, ShellMotion::recordingMilliseconds, WidgetFade::easeInOut());
  } else if (!m.showRecording && recording_) {
    // From here the fading widget is on its own. recording_ is cleared at once, so the shell below
    // can show again and a new recording could open before the old one has gone.
    WidgetFade::fadeOutAndDelete(recording_, ShellMotion::recordingMilliseconds,
                                 WidgetFade::easeInOut(), animates());
    recording_ = nullptr;
  }
  // While the recording covers it the shell takes no input, and once covered it is hidden, so
  // a screen reader does not walk into it; it shows again before the recording fades out.
  bool covered = recording_ != nullptr;
  const QList<QWidget*> parts{sidebar_, handle_, pageArea_->parentWidget()};
  // Input is cut off at once, while hiding waits for the end of the fade, so that the recording
  // does not fade in over an empty window.
  for (QWidget* part : parts)
    part->setEnabled(!covered);
  // The list is captured by copy, because the animation may call this after syncRecording() has
  // returned.
  auto hideParts = [parts] {
    for (QWidget* part : parts)
      part->hide();
  };
  if (!covered) {
    for (QWidget* part : parts)
      part->show();
  } else if (auto* fade = recording_->findChild<QAbstractAnimation*>("fadeMotion");
             fade && fade->state() == QAbstractAnimation::Running) {
    QPointer<QWidget> screen = recording_;
    // The recording may be closed or replaced before its fade ends; then screen no longer equals
    // recording_ and the shell stays visible. A sync() during the fade connects once more, and
    // hiding twice makes no difference.
    connect(fade, &QAbstractAnimation::finished, this, [this, screen, hideParts] {
      if (screen && screen == recording_)
        hideParts();
    });
  } else {
    // No fade is running, so the recording already covers the shell.
    hideParts();
  }
}

void MainView::syncAlert() {
  auto& m = *model_;
  if (m.library.showDeleteConfirmation && !alert_) {
    // The message starts empty, since the block at the end of this method fills it in along with
    // the button's label.
    alert_ = new DesignAlert("Delete Notes", "", this);
    alert_->setObjectName("deleteConfirmation");
    auto* cancel = alert_->addButton("Cancel", DesignAlert::Role::cancel);
    cancel->setObjectName("cancel");
    auto* destroy = alert_->addButton("Delete", DesignAlert::Role::destructive);
    destroy->setObjectName("delete");
    QPointer<MainView> self(this);
    QPointer<DesignAlert> box(alert_);
    // Every way out (a button, Escape) ends the question; only Delete deletes.
    connect(alert_, &QDialog::finished, this, [self, box, destroy] {
      if (!self)
        return;
      // The answer is read before the flag is cleared, because clearing it can lead back to
      // syncAlert(), which gives the alert up. Deleting comes last, when the question is already
      // settled.
      const bool confirmed = box && box->clickedButton() == destroy;
      self->model().setShowDeleteConfirmation(false);
      if (confirmed)
        self->model().deleteSelectedNotes();
    });
    // open() does not wait for the user; the answer arrives through finished.
    alert_->open();
  } else if (!m.library.showDeleteConfirmation && alert_) {
    // Reached once the flag is down, after an answer or because the question was withdrawn.
    // deleteLater() is needed because the alert's own finished signal may still be running.
    alert_->hide();
    alert_->deleteLater();
    alert_ = nullptr;
  }
  // Runs for a new alert and for one already open, so a selection that changes behind the question
  // changes its text too.
  if (alert_) {
    // n is read afresh whenever the alert is drawn.
    std::size_t n = m.library.selectedNoteIds.size();
    alert_->setMessage(QString::fromStdString(MainViewModel::deleteAlertMessage(n)));
    if (auto* destroy = alert_->findChild<QAbstractButton*>("delete"))
      destroy->setText(QString::fromStdString(MainViewModel::deleteButtonLabel(n)));
  }
}

// ---- events

void MainView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), colour(ShellPalette::windowBackground()));
  // The pen is 0.5 wide and centred on its path, so 12.25 puts the frame's outer edge at 12 and
  // its inner edge at 12.5. The columns start at 22, which leaves 9.5 between them.
  QRectF frame = QRectF(rect()).adjusted(12.25, 12.25, -12.25, -12.25);
  p.setPen(QPen(colour(ShellPalette::border()), 0.5));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(frame, 16, 16);
  // The sidebar and the detail column on the page background, rounded.
  p.setPen(Qt::NoPen);
  p.setBrush(colour(ShellPalette::pageBackground()));
  // The columns leave their own background unfilled. Their geometry is read on each paint, so the
  // rounded areas follow the sidebar's width.
  p.drawRoundedRect(QRectF(sidebar_->geometry()), 16, 16);
  if (auto* detail = pageArea_->parentWidget())
    p.drawRoundedRect(QRectF(detail->geometry()), 16, 16);
}

void MainView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  model_->windowWidthChanged(width());
  // The recording screen is sized from the whole view, so it is placed from here. A resize of the
  // page area alone, as in a drag of the sidebar, comes through eventFilter().
  layoutPages();
}

void MainView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ApplicationPaletteChange && event->type() != QEvent::PaletteChange)
    return;
  // A theme change: the page above the library resolved its colours when it was made, so it is
  // made again in the new ones (on the next turn, outside the handler that changed the theme).
  if (themeRebuildQueued_)
    return;
  // One theme change can send several palette events; the flag gathers them into a single rebuild.
  themeRebuildQueued_ = true;
  // The theme is often picked far down Appearance: the new pane opens where the old one was
  // scrolled now, before the change lays the old one out again.
  std::optional<int> scrolled;
  if (SettingsView* pane = settingsView())
    scrolled = pane->scrollPosition();
  QPointer<MainView> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, scrolled] {
        if (!self)
          return;
        // Cleared before the rebuild, so a later theme change can queue the next one.
        self->themeRebuildQueued_ = false;
        // With the library alone on show there is no page to make again.
        if (!self->abovePage_)
          return;
        // Forgetting the page makes syncRouting() see a difference, so it replaces the widget
        // although the same page is wanted. The model is left as it is.
        self->abovePage_.reset();
        self->syncRouting();
        // scrolled is set just when Settings was open at the time of the change. The pane is
        // looked up anew, because the old one has been given up by now.
        if (SettingsView* pane = self->settingsView(); pane && scrolled)
          pane->restoreScrollPosition(*scrolled);
      },
      Qt::QueuedConnection);
}

void MainView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window whose menu has "Settings…" owns Ctrl+,: with two owners of a key Qt runs neither.
  if (auto* settingsKey = findChild<QShortcut*>("shortcut-settings")) {
    bool menuOwnsIt = false;
    // The check is repeated on each show, as the menu may be added after the constructor has run.
    for (QAction* action : window()->findChildren<QAction*>())
      menuOwnsIt = menuOwnsIt || action->shortcut() == settingsKey->key();
    settingsKey->setEnabled(!menuOwnsIt);
  }
  model_->windowWidthChanged(width());
  if (!appeared_) {
    // The model's appear() belongs to the first show; hiding the window and showing it again does
    // not repeat it. The flag also allows animates() to return true from now on.
    appeared_ = true;
    model_->appear();
    QPointer<MainView> self(this);
    // Queued until the show has been dealt with, because something else may have taken the focus
    // by then. The Dictation row gets it just when nothing has.
    QMetaObject::invokeMethod(
        this,
        [self] {
          if (self && !QApplication::focusWidget() && self->rows_.count(SidebarItem::dictation))
            self->rows_[SidebarItem::dictation]->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
  }
}

void MainView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
}

void MainView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // With nothing else focused the Dictation row takes the focus.
  rows_[SidebarItem::dictation]->setFocus(Qt::OtherFocusReason);
}

bool MainView::eventFilter(QObject* watched, QEvent* event) {
  // The event is watched and not consumed, so the area still handles its own resize.
  if (watched == pageArea_ && event->type() == QEvent::Resize)
    layoutPages();
  return QWidget::eventFilter(watched, event);
}

} // namespace orv
