#pragma once
// The tokens of a session's recent renderings. Every rendering of the page
// carries a token of its own that runs one post. Several renderings stay
// open at once (a second tab, a reload, the page loaded by another page of
// the site), the most recent ones within a bound, so loading the page again
// never takes the click away from a page already open. A post runs only
// while the page shows what its rendering showed; otherwise its click would
// act on other rows or records than the user saw.

#include <cstddef>
#include <deque>
#include <string>

class TPageTokens {
public:
    // How many recent renderings are remembered, used or not.
    static constexpr size_t kKept = 32;

    // A new rendering with its token; fingerprint tells what it showed (its
    // form without the token).
    void Remember(std::string token, size_t fingerprint);

    enum class TUse {
        Fresh,    // a token of a remembered rendering, now used
        Used,     // its post came before (a second click, a replay)
        Unknown,  // no remembered rendering (too old, guessed, of another scheme)
    };
    struct TTaken {
        TUse Use = TUse::Unknown;
        // the latest rendering, and nothing was posted since it
        bool Current = false;
        size_t Fingerprint = 0;
    };
    // Takes a posted token: a fresh one runs its post once.
    TTaken Take(const std::string& token);
    // A post ran: the page may show something else than the renderings did.
    void Changed() { changed_ = true; }

private:
    struct TRendering {
        std::string Token;
        size_t Fingerprint;
        bool Used;
    };
    std::deque<TRendering> renderings_;  // oldest first
    bool changed_ = false;
};
