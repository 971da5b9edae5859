// Seeds of the effects' save-state fuzz target: effects of several kinds in
// every layer, one following a ball, and floating texts with keys, fades, a
// tip, spin and a followed object, written at the current version and at
// older gates.

#include "DataLib/DataSync.h"
#include "DataLib/DataWriter.h"
#include "Galvor/Effects/EffectMgr.h"
#include "Galvor/Effects/FloatingTextMgr.h"
#include "Galvor/Objects/PhysObj.h"
#include "support/FuzzSeeds.h"

namespace {

using FuzzSeeds::Bytes;

std::vector<Bytes> EffectStateSeeds()
{
    std::vector<Bytes> seeds;
    for (int version : {86, 53, 44, 35, 26, 20, 16}) {
        // A plain object, whose record reads back as written.
        Tando::SmartPtr<Tando::PhysObj> ball(new Tando::PhysObj());
        Tando::EffectMgr effects;
        Tando::FloatingTextMgr texts;
        Tando::Effect* hole = effects.AddEffect(Tando::BallHole, 10.0f, 20.0f, 0, false);
        hole->mObjA = ball.get();
        hole->mVX = 1.5f;
        hole->mEndTick = 10;
        effects.AddCoinFlip(325.0f, 280.0f, true)->mSize = 90;
        effects.AddEffect(Tando::SpaceCracks, 5.0f, 5.0f, -1, false)->mTick = -4;
        Tando::Effect* spark = effects.AddEffect(Tando::FeverSpark, 1.0f, 2.0f, 3, false);
        spark->mMode = 2;
        spark->mIgnoreSlowMo = true;
        spark->mColor = 0xFFFF88;
        effects.AddEffect(Tando::Streak, 3.0f, 4.0f, 2, true)->mGravity = 0.05f;

        Tando::FloatingText* plain = texts.AddText();
        plain->mFontId = 6;
        plain->SetText("+500\nStyle");
        plain->mDuration = 100;
        plain->mFadeInTicks = 10;
        plain->MoveTo(100.0f, 50.0f, 20);
        plain->AddScale(2.0f, 10);
        Tando::FloatingText* tip = texts.AddText();
        tip->SetText("You have ^FF8800^3 ORANGE PEGS^oldclr^ to go!");
        tip->mTipKind = 3;
        tip->mTipSpanEnd = 40;
        tip->mSpinSpeed = 0.3f;
        tip->mSpinEndTick = 10;
        tip->SetRefObj(ball.get());
        tip->mDesignFontOffset = true;

        Tando::DataSync sync;
        Tando::DataWriter* writer = sync.StartWriteMemory(512);
        int v = version;
        sync.SyncLong(v);
        sync.SetVersion(version);
        effects.SyncState(sync);
        texts.SyncState(sync);
        sync.SyncPointers();
        const uint8_t* bytes = writer->GetDataPtr();
        seeds.emplace_back(bytes, bytes + writer->GetDataLen());
    }
    return seeds;
}

FuzzSeeds::SeedRegistrar gEffectStateSeeds("EffectState", EffectStateSeeds);

} // namespace
