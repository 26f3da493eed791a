#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QVariantAnimation;

namespace orv {

class CenteredPillTrack;

// A pill of segments, one per option in order, in a 44-point track. A track too narrow for the
// pill shows the segments compact (text only); one too narrow even for that scrolls sideways,
// with a button at each end that has more beyond it. The selection belongs to the owner: pressing a
// segment, also the selected one, and the Left and Right keys (clamped at the ends) hand an index
// to `onSelect`, and the owner sets the selection back. A selection outside the options selects no
// segment and leaves the keys idle; a disabled control ignores presses and keys.
class PillSegmentedControl : public QWidget {
  Q_OBJECT
public:
  PillSegmentedControl(const std::string& title, const std::vector<std::string>& labels,
                       int selection, std::function<void(int)> onSelect, QWidget* parent = nullptr);
  // One symbol name per option; without them the segments show text only.
  void setIcons(std::vector<std::string> icons);
  // Where a pill narrower than the track sits (leading by default).
  void setTrackAlignment(Qt::Alignment alignment);
  void setSelection(int index);
  int selection() const { return selection_; }
  QAbstractButton* segment(int index) const;
  int count() const { return int(segments_.size()); }
  QWidget* pill() const { return pill_; }
  CenteredPillTrack* track() const { return track_; }
  // The buttons at the ends of a track that scrolls; each shows while there is more its way.
  QAbstractButton* scrollBackButton() const { return scrollBack_; }
  QAbstractButton* scrollForwardButton() const { return scrollForward_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void choose(int index, bool animated);
  void restyle();
  QRectF segmentRect(int index) const;
  void fitSegments();
  void placeScrollButtons();
  void scrollBy(bool forward);

  int selection_;
  std::vector<QAbstractButton*> segments_;
  std::function<void(int)> onSelect_;
  QWidget* pill_;
  CenteredPillTrack* track_;
  QAbstractButton* scrollBack_ = nullptr;
  QAbstractButton* scrollForward_ = nullptr;
  QVariantAnimation* highlightMove_;
  QRectF highlight_;
  bool animateNextSelection_ = false;
};

} // namespace orv
