#pragma once

#include <QUndoCommand>
#include <functional>
#include <vector>

#include "editor/editor_model.h"

namespace tessaro {

// One edit of the touch-up editor as an undoable step: the stipples it repainted, with their
// paints before and after. The edit has already been made when the command is pushed, so the
// first redo only records it; later undos and redos write the paints and redraw the view.
// Other state may have changed in between (the picked paint a marker shows), so the redraw
// covers the whole view.
class RepaintCommand final : public QUndoCommand {
 public:
  using Redraw = std::function<void()>;

  RepaintCommand(const QString& text, EditorModel& editor, std::vector<PaintChange> changes,
                 Redraw redraw);

  void undo() override;
  void redo() override;

 private:
  EditorModel& editor_;
  std::vector<PaintChange> changes_;
  Redraw redraw_;
  bool made_ = true;
};

}  // namespace tessaro
