#pragma once

#include <QString>
#include <QWidget>

#include "output/color_chart.h"
#include "program/message_boxes.h"
#include "program/program_data.h"
#include "program/progress.h"
#include "program/status.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tessaro {

class BusyState;

// The colour chart window: one row per paint of the picture with its swatch, description and
// share, under a heading naming the picture. It is filled when it is made and filled anew
// whenever it is shown or saved after the picture changed, so it always lists the current
// painting; "Save" writes its image into the results folder, "Close" (or Esc) discards the window.
class ColorChart : public QWidget {
  Q_OBJECT

 public:
  // mainProgress shows captions in the main window while the chart is saved; busy is the main
  // window's busy state, which the saving takes.
  ColorChart(ProgramData& data, MessageBoxes& messages, Progress& mainProgress, BusyState& busy,
             QWidget* parent = nullptr);

  // Fills the chart anew when the picture changed since it was filled.
  void refill();
  // Writes the chart image of the current picture, as the window shows it without its buttons.
  Status PrintColorChart();

  QPushButton* PrintMe = nullptr;
  QPushButton* CloseMe = nullptr;

 public slots:
  void PrintMe_Click();
  void CloseMe_Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Form_Load();
  // Shows the rows of content_ and hides the others.
  void showContent();
  // Sizes the page and the window to content_ and places the buttons under its rows.
  void fitToContent();
  QLabel* labelNamed(const QString& name);
  QFrame* swatchNamed(const QString& name);

  ProgramData& data_;
  MessageBoxes& messages_;
  Progress& mainProgress_;
  BusyState& busy_;
  ColorChartContent content_;
  QWidget* page_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

}  // namespace tessaro
