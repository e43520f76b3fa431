#pragma once

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "app/main_window.h"
#include "imaging/file_import.h"
#include "windows_support/modal_driver.h"

namespace tessaro::testing {

// Three bands of colour, red, green and light grey from the top, written as a BMP.
inline void WriteBandsPhoto(const std::filesystem::path& path, int width = 640, int height = 480) {
  QImage photo(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    const int band = 3 * y / height;
    const QRgb colour =
        band == 0 ? qRgb(200, 30, 30) : (band == 1 ? qRgb(30, 160, 40) : qRgb(240, 240, 240));
    for (int x = 0; x < width; ++x) photo.setPixel(x, y, colour);
  }
  QVERIFY(photo.save(QString::fromStdString(path.string()), "BMP"));
}

// Runs act on the import window once it shows; the window must have closed when act is done.
inline void WhenImportOpens(const std::function<void(FileImport&)>& act) {
  WhenModalShows<FileImport>(act);
}

inline void Click(QListWidget* list, const QString& text) {
  const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
  QVERIFY2(!items.isEmpty(), qPrintable(text));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(items.first()).center());
}

// Loads the photo through "Load Photo", picking it in the import window.
inline void LoadPhoto(Main& window, const QString& fileName) {
  WhenImportOpens([fileName](FileImport& import) {
    Click(import.ImportFile, fileName);
    import.OKButton->click();
  });
  window.LoadBMP->trigger();
}

}  // namespace tessaro::testing
