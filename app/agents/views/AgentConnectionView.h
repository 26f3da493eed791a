/*
 * Declares the connection page, which owns its model and keeps pointers to the widgets that change
 * after construction. The build methods fill those pointers once, refresh updates the widgets from
 * the model, and the accessors expose them for reading and driving the page from outside.
 */
#pragma once

#include "app/agents/AgentConnectionModel.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace orv {

class AgentClientTab;
class AgentModeChip;

// The page on which the user picks the coding agent, copies the command that registers the
// notes relay with it and turns notes access on or off.
class AgentConnectionView : public QWidget {
  Q_OBJECT
public:
  // Puts text on the pasteboard and answers whether it took it.
  using Pasteboard = std::function<bool(const std::string&)>;

  // Without a pasteboard argument, copying goes to the system clipboard.
  AgentConnectionView(AgentCLISettings& settings, AgentNotesConnection& notesConnection,
                      QWidget* parent = nullptr, Pasteboard pasteboard = systemPasteboard());
  ~AgentConnectionView() override;

  static Pasteboard systemPasteboard();

  // The reference is valid as long as the view. Changes made through it show on the page through
  // the changed signal.
  AgentConnectionModel& model() { return *model_; }
  const std::vector<AgentClientTab*>& tabs() const { return tabs_; }
  const std::vector<AgentModeChip*>& chips() const { return chips_; }
  QPushButton* copyButton() const { return copyButton_; }
  QPushButton* accessButton() const { return accessButton_; }
  QToolButton* disclosure() const { return disclosure_; }
  QLabel* commandBox() const { return commandBox_; }
  QLabel* badgeText() const { return badgeText_; }
  QWidget* card() const { return card_; }
  bool headerStacked() const;
  bool stepsStacked() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void build();
  QWidget* buildHeader();
  QWidget* buildBody();
  QWidget* buildStep1();
  QWidget* buildStep2();
  void refresh();

  std::unique_ptr<AgentConnectionModel> model_;
  Pasteboard pasteboard_;
  // Holds 0 until the constructor connects; the destructor passes it back to disconnect.
  Signal<>::Connection modelObserver_ = 0;
  // This and the widget and layout pointers below do not own anything: Qt's parent tree deletes
  // the objects with the view.
  QWidget* card_ = nullptr;
  // The direction of these two layouts is the only record in the view of whether it is stacked.
  QBoxLayout* headerLayout_ = nullptr;
  QBoxLayout* stepsLayout_ = nullptr;
  std::vector<AgentClientTab*> tabs_;
  std::vector<AgentModeChip*> chips_;
  QFrame* badge_ = nullptr;
  QLabel* badgeIcon_ = nullptr;
  QLabel* badgeText_ = nullptr;
  QLabel* step1Title_ = nullptr;
  QLabel* step1Description_ = nullptr;
  QToolButton* disclosure_ = nullptr;
  QLabel* commandBox_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QLabel* step2Marker_ = nullptr;
  QLabel* step2Description_ = nullptr;
  QPushButton* accessButton_ = nullptr;
  QLabel* footer_ = nullptr;
};

} // namespace orv
