#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "paints/color_matcher.h"
#include "program/message_boxes.h"
#include "program/program_data.h"

class QCloseEvent;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPrinter;
class QPushButton;

namespace tessaro {

class ColorSwatch;

// The modeless window "Paint Exchange" (the colour matcher): the final paints as swatches; a
// click on one lists four alternatives from the selected paint sets, and "Exchange" puts one in
// its place. "Accept" converts the photo again with the edited palette and hides the window
// with its state; "Close" (or the window's close box) discards it. The edited palette can also
// be saved as a template and printed as a chart of all alternatives.
class PaintExchange : public QWidget {
  Q_OBJECT

 public:
  struct MainWindowHooks {
    // False while the main window runs a command or the Paint Shop holds its menus.
    std::function<bool()> isIdle;
    // The main window's conversion run over PaintColors.
    std::function<void()> autoChangeToStipples;
  };
  // Asks the user where to print (the platform's print dialog); false when cancelled.
  using PrintSetup = std::function<bool(QPrinter& printer, QWidget* parent)>;

  PaintExchange(ProgramData& data, MessageBoxes& messages, MainWindowHooks hooks,
                QWidget* parent = nullptr);

  // Whether the window's state still belongs to palette, the conversion's current palette.
  bool isBasedOn(const Palette& palette) const { return matcher_.IsBasedOn(palette); }
  const ColorMatcher& matcher() const { return matcher_; }
  void setPrintSetup(PrintSetup setup) { printSetup_ = std::move(setup); }

  QGroupBox* ColorFrame = nullptr;
  std::vector<ColorSwatch*> Am;
  QLabel* Label3 = nullptr;
  ColorSwatch* SelectedPaintColor = nullptr;
  QLabel* SelectedColorMfg = nullptr;
  QLabel* SelectedColorName = nullptr;
  QLabel* SelectedColorPartnumber = nullptr;
  QGroupBox* Frame1 = nullptr;
  std::array<QPushButton*, kMatchRows> Exchange{};
  std::array<ColorSwatch*, kMatchRows> MatchColor{};
  std::array<QLabel*, kMatchRows> MatchMfg{};
  std::array<QLabel*, kMatchRows> MatchColorName{};
  std::array<QLabel*, kMatchRows> MatchPartNumber{};
  QLabel* Label1 = nullptr;
  QListWidget* MfgList = nullptr;
  QPushButton* Transfer = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* SelectedPaintsList = nullptr;
  QPushButton* MakeTemplate = nullptr;
  QPushButton* Accept = nullptr;
  QPushButton* PrintColorMatch = nullptr;
  QPushButton* Command1 = nullptr;

 signals:
  // A template was written: the template lists should be listed again.
  void templateListsChanged();

 public slots:
  void Am_Click(int n);
  void Exchange_Click(int row);
  void Accept_Click();
  void Command1_Click();
  void MakeTemplate_Click();
  void MfgList_Click(QListWidgetItem* item);
  void SelectedPaintsList_Click(QListWidgetItem* item);
  void Transfer_Click();
  void PrintColorMatch_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void Form_Load();
  void layOutSwatches();
  void UpdateCurrentColors();
  void LoadSwapColors();
  void listSelectedSets();
  // Shows the selected paint and its candidate rows.
  void showSelection();

  ProgramData& data_;
  MessageBoxes& messages_;
  MainWindowHooks hooks_;
  PrintSetup printSetup_;
  ColorMatcher matcher_;
  QString PendingSetName;
  QWidget* swatchArea_ = nullptr;
};

}  // namespace tessaro
