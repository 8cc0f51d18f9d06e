#pragma once
// A form body the server has no room to hold, read piece by piece: as many
// of its fields as fit within a budget are kept whole, in the order they
// came, so that what a user typed into small fields survives while the
// server is busy even after large ones. Part of the server module only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TKeptForm {
public:
    // budget: the bytes of the fields kept, joined by '&'. While the body is
    // read, fields that did not fit wait in a second budget of the same size
    // for the end, where the smaller ones may take the place of a larger one.
    explicit TKeptForm(size_t budget) : budget_(budget) {}
    // The next bytes of the URL-encoded body.
    void Add(std::string_view bytes);
    // The fields kept, URL-encoded and joined by '&', once the body has come:
    // the fields that came in order while they fit, unless more fields fit
    // by leaving larger ones out; then the most fields that fit, the smaller
    // ones first and, among fields of one size, the earlier ones.
    const std::string& Fields();

private:
    struct TField {
        size_t Order;
        std::string Text;
    };
    void EndField();
    // Bytes of fields joined by '&'.
    static size_t Joined(size_t bytes, size_t count) { return bytes + (count > 0 ? count - 1 : 0); }

    size_t budget_;
    std::vector<TField> kept_;      // fields that fitted in the order they came
    size_t keptBytes_ = 0;
    std::vector<TField> waiting_;   // fields that did not, while they fit the second budget
    size_t waitingBytes_ = 0;
    std::string field_;             // the field being read
    bool skipping_ = false;         // the field being read fits neither
    size_t order_ = 0;              // fields begun so far
    std::string fields_;
    bool ended_ = false;
};
