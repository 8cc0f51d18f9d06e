/*
 * Supplies an object kind block and an object host for storage tests. StubHost loads a StubBlock
 * from the stream for each object it creates and attaches a new QObject control under the given
 * parent. It also counts creations, logs visibility calls in order and, when controlBounds is set,
 * copies those bounds into the record. StubObject builds a record whose block is already set, so
 * it can be saved without a prior load.
 */
#pragma once
// A stand-in object kind for storage tests: its class block is an int32
// version 0 and one STRING.

#include "model/kind_block.h"
#include "model/object_host.h"
#include "model/records.h"
#include "model/stream_primitives.h"

class StubBlock final : public TKindBlock {
public:
    explicit StubBlock(TObjectType kind) : kind_(kind) {}
    TObjectType ObjectType() const override { return kind_; }
    bool SaveToStream(TStream& s) const override {
        // 4001 and 4002 are the site codes Guarded puts in the box if writing or reading fails.
        return Guarded(4001, [&] {
            s.WriteInt32(0);
            return WriteStreamString(s, Text);
        });
    }
    bool LoadFromStream(TStream& s) override {
        return Guarded(4002, [&] {
            // Any version other than 0 shows the data error box and fails before the text is read.
            if (s.ReadInt32() != 0) {
                ShowDataError();
                return false;
            }
            return ReadStreamString(s, Text);
        });
    }
    std::unique_ptr<TKindBlock> Clone() const override { return std::make_unique<StubBlock>(*this); }
    QString Text;

private:
    TObjectType kind_;
};

// Creates stub blocks for every kind and a plain QObject as each control,
// parented to the parent control, and records what the reader asked of it.
class StubHost final : public IObjectHost {
public:
    bool CreateObjectControl(TZxObject& o, QObject* parent, TStream& s) override {
        auto block = std::make_unique<StubBlock>(o.ObjectType);
        // The block is attached and the control created even when loading fails; only the return
        // value carries the failure.
        const bool ok = block->LoadFromStream(s);
        o.Properties = std::move(block);
        // When parent is non-null, Qt's object tree owns the control and deletes it with the
        // parent.
        auto* control = new QObject(parent);
        control->setObjectName(o.ObjectName);
        o.ObjectControl = control;
        ++created;
        return ok;
    }
    bool SaveObjectBlock(TZxObject& o, TStream& s) override {
        // An object that never had a block gets an empty StubBlock, so saving writes version 0 and
        // an empty text.
        if (!o.Properties) o.Properties = std::make_unique<StubBlock>(o.ObjectType);
        return o.Properties->SaveToStream(s);
    }
    void SyncRecordFromControl(TZxObject& o) override {
        if (controlBounds) {
            o.Left = controlBounds->left();
            o.Top = controlBounds->top();
            o.Width = controlBounds->width();
            o.Height = controlBounds->height();
        }
    }
    void SetControlVisible(TZxObject&, bool visible) override { visibility.push_back(visible); }

    int created = 0;
    std::vector<bool> visibility;
    std::optional<QRect> controlBounds;
};

// Each stub object starts at 100 by 100 with its block already set.
inline std::unique_ptr<TZxObject> StubObject(const QString& name, TObjectType kind, const QString& text = {}) {
    auto o = std::make_unique<TZxObject>();
    o->ObjectName = name;
    o->ObjectType = kind;
    o->Width = 100;
    o->Height = 100;
    auto block = std::make_unique<StubBlock>(kind);
    block->Text = text;
    o->Properties = std::move(block);
    return o;
}
