#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "program/message_boxes.h"

namespace tessaro::testing {

// Records every message box a window shows and answers from a script (Ok when it runs out).
class ScriptedMessages final : public MessageBoxes {
 public:
  struct Shown {
    QString text;
    QString title;
    Buttons buttons;
  };

  Answer show(QWidget*, const QString& text, const QString& title, Buttons buttons, Icon) override {
    shown.push_back({text, title, buttons});
    if (answers.empty()) return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<Answer> answers;
  std::vector<Shown> shown;
};

}  // namespace tessaro::testing
