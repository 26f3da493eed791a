// The General page of the settings pane: the account card with the profile photo, the owner's
// replay row and the microphone and language cards.
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/settings/views/SettingsCard.h"
#include "app/settings/views/SettingsGlyph.h"
#include "app/settings/views/SettingsSymbol.h"
#include "app/settings/views/SettingsView.h"
#include "app/state/AppState.h"
#include "app/state/ProfileImageCodec.h"
#include "base/Graphemes.h"
#include "base/LocalFile.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace orv {
namespace {

// The 80-point avatar (the photo in a circle with an accent ring, or the initial on the accent
// colour) with the camera badge at its bottom trailing corner.
class ProfilePhotoFace : public QPushButton {
public:
  // The photo is decoded once here, not on each paint. Bytes that cannot be decoded leave the
  // image null, so the face then behaves exactly as if there were no photo: it shows the initial,
  // and a click goes straight to choosing a file.
  ProfilePhotoFace(const std::optional<ProfileImage>& photo, QString initial, QWidget* parent)
      : QPushButton(parent), initial_(std::move(initial)) {
    setObjectName("profilePhotoButton");
    // Four points more than the 80-point avatar, to make room for the badge that hangs over its
    // corner.
    setFixedSize(84, 84);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName("Profile photo");
    if (photo)
      picture_.loadFromData(photo->bytes.data(), uint(photo->bytes.size()));
    setAccessibleDescription(hasPhoto() ? "Change or remove your profile photo"
                                        : "Choose a profile photo");
  }
  bool hasPhoto() const { return !picture_.isNull(); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const bool dark = Palette::isDark(*this);
    const QColor accent = Palette::accent.resolved(dark);
    const QRectF avatar(0, 0, 80, 80);
    if (hasPhoto()) {
      QPainterPath circle;
      circle.addEllipse(avatar);
      // The circular clip must end before the badge is drawn, because the badge reaches beyond the
      // avatar and would be cut off.
      painter.save();
      painter.setClipPath(circle);
      painter.drawImage(avatar, picture_);
      painter.restore();
      painter.setPen(QPen(accent, 3));
      painter.setBrush(Qt::NoBrush);
      // Moved in by half of the 3-point pen, so the ring lies wholly within the avatar's 80
      // points.
      painter.drawEllipse(avatar.adjusted(1.5, 1.5, -1.5, -1.5));
    } else {
      painter.setPen(Qt::NoPen);
      painter.setBrush(accent);
      painter.drawEllipse(avatar);
      painter.setPen(QColor(0, 0, 0, 204));
      painter.setFont(Palette::font(32, QFont::DemiBold));
      painter.drawText(avatar, Qt::AlignCenter, initial_);
    }
    // Works out to 56 on both axes, so the badge runs from 56 to 84 and ends exactly at the
    // widget's edge, 4 points past the avatar.
    const QRectF badge(80 - 28 + 2 + 2, 80 - 28 + 2 + 2, 28, 28);
    painter.setPen(QPen(Palette::track.resolved(dark), 2));
    painter.setBrush(Palette::surface.resolved(dark));
    painter.drawEllipse(badge.adjusted(1, 1, -1, -1));
    SymbolGlyph::draw(painter, "camera.fill", badge, 12.32, QFont::Medium, accent);
  }

private:
  QString initial_;
  QImage picture_;
};

} // namespace

QWidget* SettingsView::generalPage() {
  auto* page = new QWidget;
  auto* column = pageColumn(page, 16);
  column->addWidget(pageHeader("General"));
  auto* account = new SettingsCard(page);
  account->column(22, 12)->addWidget(accountCard(account->content()));
  column->addWidget(account);
  if (env_.services.appState && env_.services.appState->canReplayOnboarding()) {
    auto* replay = new SettingsCard(page);
    replay->column(22, 0)->addWidget(replayOnboardingRow(replay->content()));
    column->addWidget(replay);
  }
  // Both rows get a card of the same form, so their builders are listed as member pointers and
  // called in display order. Another row of type QWidget*(QWidget*) can be added to the list.
  for (auto build : {&SettingsView::microphoneRow, &SettingsView::languageRow}) {
    auto* card = new SettingsCard(page);
    card->column(22, 12)->addWidget((this->*build)(card->content()));
    column->addWidget(card);
  }
  return page;
}

// Falls back to U when there is no user or the initials are empty. The view points into the local
// string above, so it has to be converted before the method returns. A letter such as É takes two
// bytes in UTF-8, and both are passed on.
QString SettingsView::avatarInitial(const std::optional<User>& user) {
  const std::string initials = user ? user->initials() : std::string();
  // The first letter as the reader sees it (É, Ł, a letter with its marks), never a lone byte.
  const std::string_view first = Graphemes::prefix(initials, 1);
  return first.empty() ? QString("U") : QString::fromUtf8(first.data(), qsizetype(first.size()));
}

// The name and email come from the current user, but the initial comes from the last known one.
// The avatar can therefore still show a familiar letter while the name line reads "Your account".
QWidget* SettingsView::accountCard(QWidget* parent) {
  auto* header = new QWidget(parent);
  header->setObjectName("profileHeader");
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(20);
  AppState* app = env_.services.appState;
  const std::optional<User> user = app ? app->user() : std::nullopt;
  auto* photo =
      new ProfilePhotoFace(app ? app->profileImage() : std::nullopt,
                           avatarInitial(app ? app->lastKnownUser() : std::nullopt), header);
  connect(photo, &QPushButton::clicked, this, [this, photo] {
    // With no photo there is nothing to remove, so the menu is skipped and the file choice opens
    // at once.
    if (!photo->hasPhoto()) {
      chooseProfilePhoto();
      return;
    }
    // The "Profile Photo" choices.
    state_.showPhotoOptions = true;
    auto* options = new QMenu("Profile Photo", this);
    options->setObjectName("profilePhotoOptions");
    // The menu's parent is the long-lived view, so without this each click would leave another
    // closed menu behind.
    options->setAttribute(Qt::WA_DeleteOnClose);
    options->addAction("Change Photo", this, [this] { chooseProfilePhoto(); });
    options->addAction("Remove Photo", this, [this] { removeProfilePhoto(); });
    options->addAction("Cancel");
    // The menu is opened with popup(), which returns at once, so the flag cannot simply be reset
    // after that call. This signal covers a chosen action as well as a dismissal.
    connect(options, &QMenu::aboutToHide, this, [this] { state_.showPhotoOptions = false; });
    options->popup(photo->mapToGlobal(QPoint(0, photo->height())));
  });
  row->addWidget(photo, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(6);
  const std::string name = user ? user->displayName() : std::string("Your account");
  auto* nameLine = textLabel(name, 20, QFont::Bold, Palette::textPrimary, header);
  nameLine->setObjectName("accountName");
  texts->addWidget(nameLine);
  // One line at most appears under the name: the email if there is one, otherwise the reason the
  // account failed to load. With neither, the name stands alone.
  if (user && !user->email.empty()) {
    auto* email = textLabel(user->email, 14, QFont::Normal, Palette::textSecondary, header);
    email->setObjectName("accountEmail");
    texts->addWidget(email);
  } else if (auto failure = app ? app->accountLoadFailure() : std::nullopt; failure) {
    auto* why =
        textLabel(failure->accountLine(), 14, QFont::Normal, Palette::textSecondary, header);
    why->setObjectName("accountLoadFailure");
    why->setWordWrap(true);
    texts->addWidget(why);
  }
  row->addLayout(texts);
  row->addStretch(1);
  return header;
}

// The descriptive text takes the spare width and wraps, while the button at the end keeps its own
// size.
QWidget* SettingsView::replayOnboardingRow(QWidget* parent) {
  auto* rowWidget = new QWidget(parent);
  rowWidget->setObjectName("replayOnboardingRow");
  auto* row = new QHBoxLayout(rowWidget);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);
  row->addWidget(new SettingsSymbol("arrow.counterclockwise.circle", rowWidget));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(
      textLabel("Replay Onboarding", 14, QFont::DemiBold, Palette::textPrimary, rowWidget));
  auto* description =
      textLabel("Walk through the first-launch setup flow while remaining signed in", 11,
                QFont::Normal, Palette::textSecondary, rowWidget);
  description->setWordWrap(true);
  texts->addWidget(description);
  row->addLayout(texts, 1);
  row->addSpacing(8);
  const bool dark = Palette::isDark(*this);
  QColor outline = Palette::accent.resolved(dark);
  outline.setAlphaF(0.4f);
  // The play symbol and the title side by side in the accent colour, inside the outline.
  auto* button = new QPushButton(rowWidget);
  button->setObjectName("replayOnboarding");
  button->setAccessibleName("Replay Onboarding");
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QString("QPushButton { background: transparent; border: 1px solid %1; "
                                "border-radius: 6px; }")
                            .arg(outline.name(QColor::HexArgb)));
  auto* face = new QHBoxLayout(button);
  face->setContentsMargins(12, 8, 12, 8);
  face->setSpacing(6);
  face->addWidget(new SettingsGlyph("play.fill", 10, Palette::accent, button), 0, Qt::AlignVCenter);
  auto* title = textLabel("Replay Onboarding", 12, QFont::Normal, Palette::accent, button);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  face->addWidget(title, 0, Qt::AlignVCenter);
  // A push button works out its size from its own text and icon, and this one has neither. The
  // size is therefore taken from the inner layout, margins included, or the button would be too
  // small for its face.
  button->setMinimumSize(face->sizeHint());
  connect(button, &QPushButton::clicked, this, [this] { replayOnboarding(); });
  row->addWidget(button, 0, Qt::AlignVCenter);
  return rowWidget;
}

// The supplied chooser, when there is one, replaces the system dialog. Both report a cancelled
// choice as a missing or empty path, which ends the method with the photo unchanged. The page is
// redrawn only after the new photo has been accepted.
void SettingsView::chooseProfilePhoto() {
  std::optional<std::string> path;
  if (env_.services.choosePhotoFile) {
    path = env_.services.choosePhotoFile(this);
  } else {
    const QString chosen = QFileDialog::getOpenFileName(
        this, "Choose a profile photo", QString(),
        "Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.heic)");
    if (!chosen.isEmpty())
      path = chosen.toStdString();
  }
  if (!path || path->empty())
    return;
  if (useProfilePhotoFile(*path))
    refreshPage();
}

// Returns true only when the app state accepts the image. A missing app state, an unreadable file
// and an empty file all give false, and the caller then leaves the page as it is.
bool SettingsView::useProfilePhotoFile(const std::string& path) {
  AppState* app = env_.services.appState;
  if (!app)
    return false;
  // Refused before reading when the file is larger than the decoder takes; the user's own
  // file may be a link anywhere, but never a FIFO or a device.
  LocalFile::Limits limits;
  limits.maxBytes = ProfileImageCodec::maxBytes;
  limits.linksMayLeaveFolder = true;
  auto read = LocalFile::read(path, limits).bytes;
  if (!read || read->empty())
    return false;
  return app->setProfileImage(std::vector<uint8_t>(read->begin(), read->end()));
}

void SettingsView::removeProfilePhoto() {
  AppState* app = env_.services.appState;
  if (!app)
    return;
  // The photo is dropped from the app state and its stored setting is removed too, before the page
  // is rebuilt from that state.
  app->assignProfileImage(std::nullopt);
  env_.settings.remove("userProfileImage");
  refreshPage();
}

void SettingsView::refreshPage() {
  // The same page drawn again stays where the user had scrolled it.
  const int kept = scrollPosition();
  // The scroll position has to be read before this call, because showing the page replaces the
  // content that the scroll bar measures.
  showPage(false);
  restoreScrollPosition(kept);
}

// A place still being held wins over the bar's value, which may be cut short by a page not yet
// laid out. With 400 held and the bar at 150, this gives 400, so two refreshes in quick succession
// do not lose the place.
int SettingsView::scrollPosition() const {
  return pendingScroll_.value_or(pageArea_->verticalScrollBar()->value());
}

void SettingsView::restoreScrollPosition(int position) {
  // The new page has its height only once it is laid out: the place is held, and taken again
  // on each change of the range, until the user scrolls or opens another page.
  QScrollBar* bar = pageArea_->verticalScrollBar();
  // Stored before the watch is set up and applied, since applyPendingScroll() reads it.
  pendingScroll_ = position;
  // The scroll bar outlives the single page, so its signals are connected once and then serve
  // later refreshes. The handler checks for a held place because the range also changes when none
  // is waiting. Setting the bar's value from code does not emit actionTriggered, so restoring a
  // place does not cancel it.
  if (!pendingScrollWatch_) {
    pendingScrollWatch_ = connect(bar, &QScrollBar::rangeChanged, this, [this](int, int) {
      if (pendingScroll_)
        applyPendingScroll();
    });
    // The user's own scrolling wins over a place still waiting.
    connect(bar, &QScrollBar::actionTriggered, this, [this](int) { pendingScroll_.reset(); });
  }
  applyPendingScroll();
}

// Call this only while a place is held, as the value is read without a check. The place is limited
// to the present range but not altered: with 400 held and a maximum of 250 the bar goes to 250,
// and when the maximum grows to 900 it moves on to 400.
void SettingsView::applyPendingScroll() {
  QScrollBar* bar = pageArea_->verticalScrollBar();
  // Kept after it is reached: a theme change lays the page out again, shorter for a moment.
  bar->setValue(std::min(*pendingScroll_, bar->maximum()));
}

} // namespace orv
