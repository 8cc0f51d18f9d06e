#pragma once
// A form body the server has no room to hold, read piece by piece: its
// fields are kept whole while they fit within a budget, and a field that
// does not fit is dropped, so that what a user typed into the fields that
// fit survives while the server is busy. Part of the server module only.

#include <cstddef>
#include <string>
#include <string_view>

class TKeptForm {
public:
    explicit TKeptForm(size_t budget) : budget_(budget) {}
    // The next bytes of the URL-encoded body.
    void Add(std::string_view bytes);
    // The fields kept, URL-encoded and joined by '&', once the body has come.
    const std::string& Fields();

private:
    void EndField();

    size_t budget_;
    std::string kept_;       // whole fields
    std::string field_;      // the field being read
    bool skipping_ = false;  // the field being read does not fit
};
