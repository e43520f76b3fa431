#pragma once

#include <cstddef>
#include <functional>

namespace tessaro {

// Runs work(begin, end) over consecutive shares of the positions 0..count-1 on a few threads (at
// most the processors, at most eight), the calling thread taking the first share, and returns
// when every share is done. Shares are never smaller than minimumShare positions, so small
// counts run on the calling thread alone. The work of one position must not depend on another's.
void ForEachShare(std::size_t count, std::size_t minimumShare,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace tessaro
