// Fades never nest: Qt cannot draw an opacity effect inside another one.
#include <gtest/gtest.h>

#include "app/dictation/take/views/WidgetFade.h"
#include "app/testkit/XvfbSession.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace orv {
namespace {

// At file scope because Qt takes the message handler as a plain function pointer, which cannot
// capture a local vector.
std::vector<std::string> warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg)
    warnings.push_back(text.toStdString());
}

TEST(WidgetFade, AWholeThatFadesEndsItsPartsFadesAndItsPartsDoNotFadeInsideIt) {
  testing::XvfbSession::ensure();
  auto* whole = new QWidget;
  auto* layout = new QVBoxLayout(whole);
  auto* face = new QWidget(whole);
  auto* faceLayout = new QVBoxLayout(face);
  faceLayout->addWidget(new QLabel("The finished recording", face));
  layout->addWidget(face);
  auto* later = new QLabel("A part shown while the whole fades", whole);
  layout->addWidget(later);
  whole->resize(300, 120);
  whole->show();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return whole->isVisible(); }));

  // A new face comes in, and the whole goes out while it does.
  WidgetFade::fadeIn(face, 200, WidgetFade::easeInOut());
  // Without an effect here, the null check after the whole starts fading would pass without
  // proving anything.
  ASSERT_NE(face->graphicsEffect(), nullptr);
  // QPointer turns null when the widget is destroyed, so the deletion can be observed without
  // touching the dangling raw pointer.
  QPointer<QWidget> gone(whole);
  WidgetFade::fadeOutAndDelete(whole, 200, WidgetFade::easeInOut(), true);
  EXPECT_EQ(face->graphicsEffect(), nullptr) << "the face's fade was brought to its end";
  EXPECT_NE(whole->graphicsEffect(), nullptr);
  WidgetFade::fadeIn(later, 200, WidgetFade::easeInOut());
  EXPECT_EQ(later->graphicsEffect(), nullptr) << "no fade inside a fading whole";

  warnings.clear();
  QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
  // repaint() draws at once, while the handler is installed and the whole still has its effect, so
  // a complaint from Qt about nested effects lands in the list.
  whole->repaint();
  QApplication::processEvents();
  qInstallMessageHandler(previous);
  // The streamed message is evaluated only on failure, so front() is not reached with an empty
  // list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();

  testing::XvfbSession::waitFor([&] { return gone.isNull(); });
  EXPECT_TRUE(gone.isNull()) << "the whole is deleted once faded out";
}

} // namespace
} // namespace orv
