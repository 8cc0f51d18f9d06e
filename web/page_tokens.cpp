#include "web/page_tokens.h"

#include "web/random_token.h"

#include <utility>

void TPageTokens::Remember(std::string token, size_t fingerprint) {
    if (renderings_.size() >= kKept) renderings_.pop_front();
    renderings_.push_back({std::move(token), fingerprint, false});
    changed_ = false;
}

TPageTokens::TTaken TPageTokens::Take(const std::string& token) {
    TTaken taken;
    if (token.empty()) return taken;
    // every remembered token is compared, in a time that tells nothing of
    // which one matched or where another differed
    TRendering* found = nullptr;
    for (TRendering& r : renderings_)
        if (SameToken(token, r.Token)) found = &r;
    if (!found) return taken;
    if (found->Used) {
        taken.Use = TUse::Used;
        return taken;
    }
    found->Used = true;
    taken.Use = TUse::Fresh;
    taken.Current = found == &renderings_.back() && !changed_;
    taken.Fingerprint = found->Fingerprint;
    return taken;
}
