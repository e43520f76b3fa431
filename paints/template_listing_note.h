#pragma once

#include <string>
#include <vector>

class QWidget;

namespace tessaro {

// The files a template listing passed over are named in the tooltip of the template list and of
// its caption, out of the way of the usual work; without such files both have no tooltip.
void ShowSkippedTemplates(const std::vector<std::string>& notes, QWidget* list, QWidget* caption);

}  // namespace tessaro
