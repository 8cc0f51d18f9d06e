#pragma once
// The tokens of a session's recent renderings. Every rendering of the page
// carries a token of its own that runs one post. Several renderings stay
// open at once (a second tab, a reload, the page loaded by another page of
// the site), the most recent ones within a bound, so loading the page again
// never takes the click away from a page already open. A post runs only
// while the page shows what its rendering showed; otherwise its click would
// act on other rows or records than the user saw.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// What a rendering showed in one control whose text the user types, so that
// a post that cannot run keeps only what the user changed: a hash of the
// text, and for a data-aware control the data set (compared, never used)
// and the mark of the record it showed.
struct TShownTyping {
    int Control = -1;  // the twin's index on the page
    size_t Text = 0;
    const void* DataSet = nullptr;
    int64_t Record = -1;
};
using TShownTypings = std::vector<TShownTyping>;

// What a rendering's typed controls showed, as its form carries it for the
// time the rendering is no longer remembered ("control.text.record,...");
// the data sets are not in it.
std::string TypingSummary(const TShownTypings& typing);
TShownTypings TypingFromSummary(const std::string& summary);

class TPageTokens {
public:
    TPageTokens();
    // How many recent renderings are remembered, used or not.
    static constexpr size_t kKept = 32;

    // The number the next rendering remembered gets (its form posts it back
    // beside the token).
    unsigned long long NextNumber() const { return remembered_ + 1; }
    // The token of the next rendering remembered: 32 hex digits, its number
    // and a code of it that only this session can make, so that a token
    // once given is told from a guess after it is forgotten.
    std::string NextToken() const;
    // A new rendering with its token; fingerprint tells what it showed (its
    // form without the token and the number), typing what its typed
    // controls showed.
    void Remember(std::string token, size_t fingerprint, TShownTypings typing = {});

    enum class TUse {
        Fresh,    // a token of a remembered rendering, now used
        Used,     // its post came before (a second click, a replay)
        TooOld,   // a token this session gave to a rendering it forgot since
        Unknown,  // no rendering of this session (guessed, of another scheme, none)
    };
    struct TTaken {
        TUse Use = TUse::Unknown;
        // the latest rendering, and nothing was posted since it
        bool Current = false;
        size_t Fingerprint = 0;
        // Used: the post brought the same fields as the one that used it (a replay)
        bool SamePost = false;
        // what the rendering's typed controls showed; none for an unknown token
        std::optional<TShownTypings> Typing;
    };
    // Takes a posted token; post tells the fields it came with. A fresh one
    // runs its post once.
    TTaken Take(const std::string& token, size_t post = 0);
    // A post ran: the page may show something else than the renderings did.
    void Changed() { changed_ = true; }

private:
    struct TRendering {
        std::string Token;
        size_t Fingerprint;
        TShownTypings Typing;
        bool Used;
        size_t Post;  // the fields of the post that used it
    };
    std::string TokenOf(unsigned long long number) const;

    std::string key_;  // the session's own, for the tokens' codes
    std::deque<TRendering> renderings_;  // oldest first
    bool changed_ = false;
    unsigned long long remembered_ = 0;  // renderings remembered in all
    // the number of the latest one forgotten (renderings_ holds the ones after it)
    unsigned long long forgotten_ = 0;
};
