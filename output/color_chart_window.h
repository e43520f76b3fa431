#pragma once

#include <QString>
#include <QWidget>

#include "output/color_chart.h"
#include "program/message_boxes.h"
#include "program/program_data.h"
#include "program/progress.h"
#include "program/status.h"

class QFrame;
class QLabel;
class QPushButton;

namespace tessaro {

// The colour chart window: one row per paint of the picture with its swatch, description and
// share, under a heading naming the picture. It is filled once, when it is made; "Save" writes
// its image into the results folder, "Close" discards the window.
class ColorChart : public QWidget {
  Q_OBJECT

 public:
  // mainProgress shows captions in the main window while the chart is saved.
  ColorChart(ProgramData& data, MessageBoxes& messages, Progress& mainProgress,
             QWidget* parent = nullptr);

  // Writes the chart image, as the window shows it without its buttons.
  Status PrintColorChart();

  QPushButton* PrintMe = nullptr;
  QPushButton* CloseMe = nullptr;

 public slots:
  void PrintMe_Click();
  void CloseMe_Click();

 private:
  void Form_Load();
  QLabel* labelNamed(const QString& name);
  QFrame* swatchNamed(const QString& name);

  ProgramData& data_;
  MessageBoxes& messages_;
  Progress& mainProgress_;
  ColorChartContent content_;
};

}  // namespace tessaro
