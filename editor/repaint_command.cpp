#include "editor/repaint_command.h"

namespace tessaro {

RepaintCommand::RepaintCommand(const QString& text, EditorModel& editor,
                               std::vector<PaintChange> changes, Redraw redraw)
    : QUndoCommand(text),
      editor_(editor),
      changes_(std::move(changes)),
      redraw_(std::move(redraw)) {}

void RepaintCommand::undo() {
  // Later changes of one edit may build on earlier ones: take them back last first.
  for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
    editor_.setPaint(change->column, change->row, change->oldPaint);
  }
  redraw_();
}

void RepaintCommand::redo() {
  if (made_) {
    made_ = false;
    return;
  }
  for (const PaintChange& change : changes_) {
    editor_.setPaint(change.column, change.row, change.newPaint);
  }
  redraw_();
}

}  // namespace tessaro
