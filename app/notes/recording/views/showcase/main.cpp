// Draws the customise sheet to PNGs in the folder given as the first argument:
// "other.png" (no templates), "tradie-templates.png" (three templates), "busy.png" (after a tap)
// and "dark.png".
#include "app/notes/recording/TemplateManager.h"
#include "app/notes/recording/views/CustomiseCard.h"
#include "app/notes/recording/views/CustomiseSheet.h"
#include "base/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>

#include <nlohmann/json.hpp>

#include <cstdio>

using namespace orv;

namespace {

// Builds customise sheets from two settings stores kept in the output folder and paints them to
// PNG files. Nothing is set on one store here; the other gets the tradie role and this JSON list
// before a TemplateManager is made over it. Sheets built on either pair go through one lambda in
// main that shows, settles, paints and saves them. The stores and managers outlive the sheets,
// which sit in blocks of their own. The dark picture comes last because its palette change applies
// to the whole application.
SettingsStore::Bytes sampleTemplates() {
  const auto list = nlohmann::json::array({{{"id", "1D8A3C52-7E4B-4F0A-9C61-2B5E8D7F0A11"},
                                            {"name", "Site visit"},
                                            {"prompt", "Site:\nWork done:\nNext steps:"},
                                            {"category", "Field"},
                                            {"createdAt", 757382400.0}},
                                           {{"id", "1D8A3C52-7E4B-4F0A-9C61-2B5E8D7F0A12"},
                                            {"name", "Weekly stand-up summary"},
                                            {"prompt", "Yesterday:\nToday:\nBlockers:"},
                                            {"category", "Team"},
                                            {"createdAt", 770000000.0}},
                                           {{"id", "1D8A3C52-7E4B-4F0A-9C61-2B5E8D7F0A13"},
                                            {"name", "Invoice note"},
                                            {"prompt", "Items:\nTotal:"},
                                            {"category", "Money"},
                                            {"createdAt", 700000000.0}}});
  const std::string text = list.dump();
  return {std::vector<uint8_t>(text.begin(), text.end())};
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // QApplication has already taken the options it knows, such as -platform, out of argc, so this
  // counts what is left: the program name and the folder.
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // Creates missing parent folders too and accepts a folder that exists. The two settings files
  // below and the pictures go into it.
  QDir().mkpath(out.path());
  SettingsStore plain(out.filePath("plain-settings.json").toStdString());
  SettingsStore tradie(out.filePath("tradie-settings.json").toStdString());
  tradie.set(userRoleKey, std::string("tradie"));
  tradie.set(TemplateManager::storageKey, sampleTemplates());
  TemplateManager none(plain);
  TemplateManager three(tradie);

  auto save = [&](QWidget& sheet, const char* name, bool dark = false) {
    sheet.show();
    // Runs the pending show and layout events, so that the size read for the pixmap is the settled
    // one.
    QApplication::processEvents();
    // The sheet is translucent: draw it over a backdrop as the recording screen would.
    QPixmap image(sheet.size() + QSize(40, 40));
    image.fill(dark ? QColor(30, 30, 30) : QColor(200, 204, 196));
    QPainter painter(&image);
    // The pixmap is 40 larger each way and the sheet starts at 20, which leaves an even margin: a
    // 780 by 260 sheet gives an 820 by 300 picture. DrawChildren without DrawWindowBackground
    // keeps the backdrop visible behind it.
    sheet.render(&painter, QPoint(20, 20), QRegion(), QWidget::DrawChildren);
    painter.end();
    const bool saved = image.save(out.filePath(name));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(out.filePath(name)));
  };
  auto nothing = [](OutputType) {};
  {
    CustomiseSheet sheet("a transcript", nothing, nullptr, [] {}, {&none, &plain});
    save(sheet, "other.png");
  }
  {
    CustomiseSheet sheet(
        "a transcript", nothing, [](const NoteTemplate&) {}, [] {}, {&three, &tradie});
    save(sheet, "tradie-templates.png");
    // The callback does nothing, so the sheet stays open in its busy state and can be painted a
    // second time.
    sheet.selectOutputType(OutputType::quoteFollowUp);
    save(sheet, "busy.png");
  }
  {
    // Every output type's card, to look at the symbols.
    QWidget grid;
    // Room for seven columns and five rows, 35 cards. The index fills row by row: card 9 goes to
    // row 9 / 7 = 1, column 9 % 7 = 2.
    grid.setFixedSize(7 * 130, 5 * 116);
    auto* layout = new QGridLayout(&grid);
    int i = 0;
    for (OutputType type : allCases<OutputType>()) {
      layout->addWidget(new CustomiseCard(std::string(symbolName(type)), displayName(type),
                                          std::nullopt, CustomiseCard::BadgeStyle::role),
                        i / 7, i % 7);
      ++i;
    }
    save(grid, "all-types.png");
  }
  {
    // Set before the sheet is constructed, so that it already finds the dark window colour while
    // it builds itself.
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, QColor(17, 17, 17));
    QApplication::setPalette(p);
    CustomiseSheet sheet("a transcript", nothing, nullptr, [] {}, {&three, &tradie});
    save(sheet, "dark.png", true);
  }
  return 0;
}
