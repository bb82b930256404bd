#include "tools/faxbook/text_window.h"

#include <algorithm>
#include <utility>

TextWindow::TextWindow(std::string_view whole) : view_(whole), ended_(true) {}

TextWindow::TextWindow(Pull pull) : pull_(std::move(pull)) {}

bool TextWindow::PullTo(std::size_t at)
{
    while (at - base_ >= view_.size() && !ended_) {
        if (!pull_(piece_)) {
            ended_ = true;
            break;
        }
        held_ += piece_;
        view_ = held_;
    }
    return at >= base_ && at - base_ < view_.size();
}

std::string_view TextWindow::Slice(std::size_t from, std::size_t to)
{
    if (to > from)
        Has(to - 1);
    const std::size_t start = from - base_;
    if (start >= view_.size())
        return std::string_view();
    return view_.substr(start, to - from);
}

void TextWindow::Release(std::size_t before)
{
    if (pull_ == nullptr || before <= base_)
        return;
    const std::size_t drop = std::min(before - base_, held_.size());
    // Dropped in large steps, so that each byte moves a few times at most.
    if (drop < 65536 && drop * 2 < held_.size())
        return;
    held_.erase(0, drop);
    // A long line that is done with leaves no room behind it.
    if (held_.capacity() > 4 * (held_.size() + 65536))
        held_.shrink_to_fit();
    base_ += drop;
    view_ = held_;
}
