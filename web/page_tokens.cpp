/*
 * Turns the typings shown on a page into text and back, and issues and checks tokens for page
 * renderings. A token is 8 hex digits of a number followed by 24 hex digits of an HMAC-SHA256 of
 * those digits under a random key made per instance. Remember keeps up to kKept renderings,
 * dropping the oldest. Take looks a token up, marks its rendering used on first use, and can still
 * recognise a token of a dropped rendering by its code.
 */
#include "web/page_tokens.h"

#include "web/random_token.h"

#include <QtCore/QByteArray>
#include <QtCore/QMessageAuthenticationCode>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

namespace {
constexpr size_t kNumberDigits = 8;  // of the 32 a token has
}  // namespace

std::string TypingSummary(const TShownTypings& typing) {
    std::string text;
    for (const TShownTyping& t : typing) {
        if (!text.empty()) text += ',';
        // Each typing becomes "Control.Text.Record", joined by ','; two typings {1,2,3} and
        // {4,5,6} give "1.2.3,4.5.6".
        text += std::to_string(t.Control) + '.' + std::to_string(t.Text) + '.' + std::to_string(t.Record);
    }
    return text;
}

TShownTypings TypingFromSummary(const std::string& summary) {
    TShownTypings typing;
    const char* p = summary.data();
    const char* const end = p + summary.size();
    while (p < end) {
        TShownTyping t;
        auto r = std::from_chars(p, end, t.Control);
        // Any malformed entry makes the whole result empty rather than partial.
        if (r.ec != std::errc() || r.ptr == end || *r.ptr != '.') return {};
        r = std::from_chars(r.ptr + 1, end, t.Text);
        if (r.ec != std::errc() || r.ptr == end || *r.ptr != '.') return {};
        r = std::from_chars(r.ptr + 1, end, t.Record);
        if (r.ec != std::errc() || (r.ptr != end && *r.ptr != ',')) return {};
        typing.push_back(t);
        p = r.ptr == end ? end : r.ptr + 1;
    }
    return typing;
}

TPageTokens::TPageTokens() : key_(RandomHex(32)) {}

std::string TPageTokens::TokenOf(unsigned long long number) const {
    char digits[kNumberDigits + 1];
    // Only the low 32 bits are used, zero-padded to 8 digits: 26 gives "0000001a".
    std::snprintf(digits, sizeof digits, "%08llx", number & 0xffffffffULL);
    const QByteArray code = QMessageAuthenticationCode::hash(QByteArray(digits, kNumberDigits),
                                                             QByteArray::fromStdString(key_), QCryptographicHash::Sha256)
                                .toHex();
    // 8 number digits plus 24 code digits make the 32 characters that Take expects.
    return std::string(digits, kNumberDigits) + code.left(int(32 - kNumberDigits)).toStdString();
}

std::string TPageTokens::NextToken() const { return TokenOf(NextNumber()); }

void TPageTokens::Remember(std::string token, size_t fingerprint, TShownTypings typing) {
    if (renderings_.size() >= kKept) {
        renderings_.pop_front();
        // forgotten_ counts the renderings dropped, and Take uses it as the highest number it
        // accepts as too old.
        ++forgotten_;
    }
    renderings_.push_back({std::move(token), fingerprint, std::move(typing), false, 0});
    ++remembered_;
    // A rendering just remembered is the current one until changed_ is set again.
    changed_ = false;
}

TPageTokens::TTaken TPageTokens::Take(const std::string& token, size_t post) {
    TTaken taken;
    if (token.empty()) return taken;
    // every remembered token is compared, in a time that tells nothing of
    // which one matched or where another differed
    TRendering* found = nullptr;
    for (TRendering& r : renderings_)
        if (SameToken(token, r.Token)) found = &r;
    // Not found: the token counts as too old only if it is 32 characters, its first 8 are hex
    // digits giving a number from 1 to forgotten_, and its code matches a token rebuilt from that
    // number under this key.
    if (!found) {
        // one this session gave, whose rendering it forgot since
        unsigned long long number = 0;
        const auto r = std::from_chars(token.data(), token.data() + std::min(token.size(), kNumberDigits), number, 16);
        if (token.size() == 32 && r.ec == std::errc() && r.ptr == token.data() + kNumberDigits && number > 0 &&
            number <= forgotten_ && SameToken(token, TokenOf(number)))
            taken.Use = TUse::TooOld;
        return taken;
    }
    taken.Typing = found->Typing;
    // A second use reports Used, and SamePost tells whether it came with the same post value as
    // the first.
    if (found->Used) {
        taken.Use = TUse::Used;
        taken.SamePost = found->Post == post;
        return taken;
    }
    found->Used = true;
    found->Post = post;
    taken.Use = TUse::Fresh;
    // Current only when the token belongs to the newest rendering and nothing has set changed_
    // since it was remembered.
    taken.Current = found == &renderings_.back() && !changed_;
    taken.Fingerprint = found->Fingerprint;
    return taken;
}
