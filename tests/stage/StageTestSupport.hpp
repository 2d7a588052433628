// Shared by the stage suites: the headless GL context (labels load the font's atlas), the built
// content as the resource directory so labels use the real "testFont.fnt", and a store with the
// default settings the text window reads.
#pragma once

#include "support/GLTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/text/BMFontConfiguration.hpp"

namespace stagetest {

class StageTest : public enginetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped()) return;
        engine::logging::setQuiet(true);
        engine::FileUtils::shared().setSearchPaths({MIRAV_CONTENT_DIR});
        GameManager::sharedGameManager().getGameData().clear();
        GameDataUtil::initSettingData();
        useScreen(480, 270, engine::Size(480, 270));
    }

    static void setSetting(const char* key, const char* value)
    {
        GameDataUtil::getCoreDataObject("環境設定")->set(key, engine::Value(value));
    }

    // Frames of a label's own per-frame step (labels count frames, not time).
    template <typename Label>
    static void step(Label& label, int frames)
    {
        for (int i = 0; i < frames; ++i) label.update(1.0f / 60);
    }
};

} // namespace stagetest
