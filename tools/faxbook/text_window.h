// The part of a text that a reader still looks at: the whole text when it is
// given whole, else the pieces pulled so far from where the reader released
// them, so that a reader of a long file holds only what it has not done with.
// Places count from the text's first byte whichever way it comes.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class TextWindow {
public:
    // The next piece of text, in place of what the string held; false at the end.
    using Pull = std::function<bool(std::string& piece)>;

    explicit TextWindow(std::string_view whole);
    explicit TextWindow(Pull pull);

    // True when the text has a byte at `at` (pulling pieces as needed).
    bool Has(std::size_t at) { return (at >= base_ && at - base_ < view_.size()) || PullTo(at); }
    // The byte at `at`, which Has(at) said is there and that was not released.
    char At(std::size_t at) const { return view_[at - base_]; }
    // The bytes from `from` up to `to` (at most the end of the text); valid
    // until the next Has or Release.
    std::string_view Slice(std::size_t from, std::size_t to);
    // The bytes before `before` are no longer looked at.
    void Release(std::size_t before);

private:
    bool PullTo(std::size_t at);  // Has, once `at` is past what is held

    Pull pull_;
    std::string held_;       // pulled and not released
    std::string piece_;
    std::string_view view_;  // the whole text, or held_
    std::size_t base_ = 0;   // the place of view_'s first byte
    bool ended_ = false;
};
