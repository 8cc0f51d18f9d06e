#include "web/page_tokens.h"

#include "web/random_token.h"

#include <utility>

void TPageTokens::Remember(std::string token, size_t fingerprint, TShownTypings typing) {
    if (renderings_.size() >= kKept) {
        renderings_.pop_front();
        ++forgotten_;
    }
    renderings_.push_back({std::move(token), fingerprint, std::move(typing), false, 0});
    ++remembered_;
    changed_ = false;
}

TPageTokens::TTaken TPageTokens::Take(const std::string& token, size_t post, unsigned long long number) {
    TTaken taken;
    if (token.empty()) return taken;
    // every remembered token is compared, in a time that tells nothing of
    // which one matched or where another differed
    TRendering* found = nullptr;
    for (TRendering& r : renderings_)
        if (SameToken(token, r.Token)) found = &r;
    if (!found) {
        if (number > 0 && number <= forgotten_) taken.Use = TUse::TooOld;
        return taken;
    }
    taken.Typing = found->Typing;
    if (found->Used) {
        taken.Use = TUse::Used;
        taken.SamePost = found->Post == post;
        return taken;
    }
    found->Used = true;
    found->Post = post;
    taken.Use = TUse::Fresh;
    taken.Current = found == &renderings_.back() && !changed_;
    taken.Fingerprint = found->Fingerprint;
    return taken;
}
