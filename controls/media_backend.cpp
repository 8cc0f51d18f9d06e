#include "controls/media_backend.h"
#include "platform/module_loader.h"

namespace {
// Stands in for the media module when it cannot be loaded: every file fails
// to open, as a missing one does.
class TNoMediaBackend final : public IMediaBackend {
public:
    bool Open(const QString&) override { return false; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    bool Play() override { return false; }
    void Pause() override {}
    void Stop() override {}
    TMediaMode Mode() const override { return TMediaMode::NotReady; }
    int64_t Position() const override { return 0; }
    void SetPosition(int64_t) override {}
    int64_t Length() const override { return 0; }
};
} // namespace

std::unique_ptr<IMediaBackend> CreateQtMediaBackend() {
    QString error;
    if (auto backend = CreateFromModule<IMediaBackend>(kMediaModule, kCreateMediaBackendSymbol, &error)) return backend;
    qWarning("%s", qPrintable(error));
    return std::make_unique<TNoMediaBackend>();
}
