// HostOverlay: what the desktop host draws over the game — the movie on screen, the text box and
// the banner of a ringing alarm.
// It wraps the real drawing context: the director draws the scene and presents through it, and
// the overlay is drawn just before the real present, over the whole framebuffer (the movie keeps
// its aspect inside black bars; the box sits on a dark shade). Screenshots therefore include it.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/GLContext.hpp"
#include "host/desktop/TextRasterizer.hpp"

#include <cstdint>
#include <string>

namespace engine {
class Texture2D;
}

namespace host {

class DesktopHost;

class HostOverlay : public engine::GLContext {
public:
    explicit HostOverlay(DesktopHost& host);
    ~HostOverlay() override;

    void setInner(engine::GLContext* inner) { m_inner = inner; }   // borrowed
    engine::GLContext* inner() const { return m_inner; }

    bool makeCurrent() override { return m_inner && m_inner->makeCurrent(); }
    void present() override;
    engine::Size framebufferSize() const override { return m_inner ? m_inner->framebufferSize() : engine::Size(); }
    std::uint32_t defaultFramebuffer() const override { return m_inner ? m_inner->defaultFramebuffer() : 0; }
    bool keepsFramebuffer() const override { return m_inner && m_inner->keepsFramebuffer(); }
    // A new movie frame, a changed text box, another alarm ringing, or any of them coming or going.
    bool hasOwnChanges() const override;
    // The movie is drawn over the whole framebuffer, bars and all, with blending off.
    bool hidesFrame() const override;

private:
    void drawMovie(const engine::Size& frame);
    void drawTextBox(const engine::Size& frame);
    void drawAlarmBanner(const engine::Size& frame);
    std::string textBoxLine() const;
    int ringingAlarm() const;   // 0: none rings

    DesktopHost& m_host;
    engine::GLContext* m_inner = nullptr;
    engine::RefPtr<engine::Texture2D> m_movieTexture;
    std::uint64_t m_movieSerial = 0;
    bool m_movieShown = false;   // as last presented
    bool m_textBoxShown = false;
    engine::RefPtr<engine::Texture2D> m_textTexture;
    std::string m_textShown;
    int m_textHeight = 0;
    static constexpr int kBannerLines = 3;
    engine::RefPtr<engine::Texture2D> m_bannerTexture[kBannerLines];
    std::string m_bannerShown;
    int m_bannerAlarm = 0;   // the alarm whose banner was last presented; 0: none
    TextRasterizer m_text;
};

} // namespace host
