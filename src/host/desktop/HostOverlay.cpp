/*
 * Draws the host's own layers into the wrapped context's framebuffer just before it swaps, and
 * reports when those layers alone call for a new present. present() asks the host what is active,
 * draws it and records what was shown; hasOwnChanges() compares the current state with that
 * record. Textures are kept between frames and rebuilt when their movie frame number, text line or
 * banner key changes. Without an inner context nothing is drawn.
 */
#include "host/desktop/HostOverlay.hpp"

#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "host/desktop/DesktopHost.hpp"

#include <algorithm>

namespace host {
namespace {

// Positions grow upwards while v grows downwards: the bottom corners get v = 1 and the top corners
// v = 0, so an image's first row lands at the top.
engine::Quad rectQuad(float x, float y, float w, float h, engine::Color4B colour)
{
    engine::Quad q;
    q.bl = {x, y, colour, 0, 1};
    q.br = {x + w, y, colour, 1, 1};
    q.tl = {x, y + h, colour, 0, 0};
    q.tr = {x + w, y + h, colour, 1, 0};
    return q;
}

} // namespace

HostOverlay::HostOverlay(DesktopHost& host) : m_host(host) {}
// Defined here, where Texture2D is a complete type; the header only forward-declares it for its
// RefPtr members.
HostOverlay::~HostOverlay() = default;

void HostOverlay::present()
{
    if (!m_inner) return;
    const bool movie = m_host.isMoviePlaying();
    const bool text = m_host.isTextEntryOpen();
    const bool alarm = m_host.launcher().alarms().ringing().has_value();
    // Forgetting the key once nothing rings makes the next ring build its line textures afresh.
    if (!alarm) m_bannerShown.clear();
    if (movie || text || alarm) {
        const engine::Size frame = m_inner->framebufferSize();
        engine::Renderer& renderer = engine::Renderer::shared();
        // Pixel coordinates of the whole framebuffer, origin bottom left.
        renderer.pushRenderTarget(m_inner->defaultFramebuffer(), static_cast<int>(frame.width),
                                  static_cast<int>(frame.height));
        // Later layers cover earlier ones, so the banner stays visible over both the text box and
        // the movie.
        if (movie) drawMovie(frame);
        if (text) drawTextBox(frame);
        if (alarm) drawAlarmBanner(frame);
        renderer.popRenderTarget();
    }
    // The last movie frame's texture is released as soon as the movie is over.
    if (!movie) m_movieTexture.reset();
    // Recorded on every present, including those that draw no layer, so that a layer's
    // disappearance is reported by hasOwnChanges() once and not again.
    m_movieShown = movie;
    m_textBoxShown = text;
    m_bannerAlarm = ringingAlarm();
    m_inner->present();
}

bool HostOverlay::hasOwnChanges() const
{
    const bool movie = m_host.isMoviePlaying(), text = m_host.isTextEntryOpen();
    // A ring begins or ends on a still scene too: the banner must show and go at once.
    if (movie != m_movieShown || text != m_textBoxShown || ringingAlarm() != m_bannerAlarm) return true;
    // m_movieSerial advances only when drawMovie uploads a frame, and it skips empty ones.
    // Counting an empty frame as a change here would ask for a redraw again and again until pixels
    // arrived.
    if (movie && m_host.movie().frameSerial() != m_movieSerial && !m_host.movie().pixels().empty()) return true;
    return text && textBoxLine() != m_textShown;
}

// Comparing ids rather than a yes or no lets a switch from alarm 3 straight to alarm 5 count as a
// change.
int HostOverlay::ringingAlarm() const
{
    const auto& ringing = m_host.launcher().alarms().ringing();
    return ringing ? ringing->id : 0;
}

bool HostOverlay::hidesFrame() const { return m_host.isMoviePlaying(); }

// "abc" with "de" being composed gives "abcde|". The caret keeps the line from ever being empty,
// so an empty entry still shows something.
std::string HostOverlay::textBoxLine() const
{
    // The committed text, then what the input method is still composing, then the caret.
    return m_host.textEntryText() + m_host.textEntryComposition() + "|";
}

void HostOverlay::drawMovie(const engine::Size& frame)
{
    const MoviePlayer& player = m_host.movie();
    // A frame number that has not moved keeps the current texture, which saves an upload when the
    // screen is redrawn faster than the movie advances.
    if (player.frameSerial() != m_movieSerial && !player.pixels().empty()) {
        engine::Image image(player.width(), player.height(), player.pixels(), false, false);
        m_movieTexture = engine::Texture2D::createWithImage(image);
        m_movieSerial = player.frameSerial();
    }
    engine::Renderer& renderer = engine::Renderer::shared();
    // Drawn before the early return below, so the game stays covered even while there is no movie
    // picture yet.
    renderer.addQuad(nullptr, nullptr, engine::BlendFunc::kDisable,
                     rectQuad(0, 0, frame.width, frame.height, {0, 0, 0, 255}));
    if (!m_movieTexture || player.width() <= 0 || player.height() <= 0) return;
    // The smaller ratio makes the whole picture fit. A 1280x720 movie in a 1000x1000 frame gets
    // min(0.78, 1.39), becomes 1000x562.5 and leaves bars of 218.75 above and below.
    const float scale = std::min(frame.width / static_cast<float>(player.width()),
                                 frame.height / static_cast<float>(player.height()));
    const float w = static_cast<float>(player.width()) * scale, h = static_cast<float>(player.height()) * scale;
    renderer.addQuad(m_movieTexture.get(), nullptr, engine::BlendFunc::kDisable,
                     rectQuad((frame.width - w) / 2, (frame.height - h) / 2, w, h, {255, 255, 255, 255}));
}

void HostOverlay::drawTextBox(const engine::Size& frame)
{
    engine::Renderer& renderer = engine::Renderer::shared();
    renderer.addQuad(nullptr, nullptr, engine::BlendFunc::kAlphaNonPremultiplied,
                     rectQuad(0, 0, frame.width, frame.height, {0, 0, 0, 150}));
    // In a 1000x1000 frame the box is 800x120 with a border of 6; the minimums keep it usable in
    // very small windows.
    const float boxW = frame.width * 0.8f, boxH = std::max(24.0f, frame.height * 0.12f);
    const float boxX = (frame.width - boxW) / 2, boxY = (frame.height - boxH) / 2;
    const float border = std::max(2.0f, boxH * 0.05f);
    renderer.addQuad(nullptr, nullptr, engine::BlendFunc::kDisable,
                     rectQuad(boxX - border, boxY - border, boxW + 2 * border, boxH + 2 * border, {230, 230, 230, 255}));
    renderer.addQuad(nullptr, nullptr, engine::BlendFunc::kDisable, rectQuad(boxX, boxY, boxW, boxH, {20, 24, 40, 255}));

    const std::string shown = textBoxLine();
    const int pixelHeight = static_cast<int>(boxH * 0.6f);
    // The height is compared too, because a resized window needs the same text rendered at another
    // size.
    if (shown != m_textShown || pixelHeight != m_textHeight) {
        m_textShown = shown;
        m_textHeight = pixelHeight;
        auto image = m_text.render(shown, pixelHeight);
        m_textTexture = image ? engine::Texture2D::createWithImage(*image) : nullptr;
    }
    if (!m_textTexture) return;
    const auto tw = static_cast<float>(m_textTexture->pixelsWide()), th = static_cast<float>(m_textTexture->pixelsHigh());
    const float pad = boxH * 0.2f;
    // A long text keeps its end (where the caret is) in view.
    const float visible = std::min(tw, boxW - 2 * pad);
    const float u0 = tw > 0 ? (tw - visible) / tw : 0;
    engine::Quad q = rectQuad(boxX + pad, boxY + (boxH - th) / 2, visible, th, {255, 255, 255, 255});
    // Only the left corners move; the right ones stay at u = 1, the end of the text.
    q.bl.u = q.tl.u = u0;
    renderer.addQuad(m_textTexture.get(), nullptr, engine::BlendFunc::kAlphaPremultiplied, q);
}

// Must be called only while an alarm rings, as present() does, because the optional is
// dereferenced unchecked.
void HostOverlay::drawAlarmBanner(const engine::Size& frame)
{
    const AlarmService::Alarm& alarm = *m_host.launcher().alarms().ringing();
    engine::Renderer& renderer = engine::Renderer::shared();
    // A box over the top of the game, drawn like the text box: the time and the message, then
    // what the keys do.
    const float boxW = frame.width * 0.9f, boxH = std::max(60.0f, frame.height * 0.2f);
    const float boxX = (frame.width - boxW) / 2, boxY = frame.height - boxH - frame.height * 0.05f;
    const float border = std::max(2.0f, boxH * 0.03f);
    renderer.addQuad(nullptr, nullptr, engine::BlendFunc::kAlphaNonPremultiplied,
                     rectQuad(0, 0, frame.width, frame.height, {0, 0, 0, 120}));
    renderer.addQuad(nullptr, nullptr, engine::BlendFunc::kDisable,
                     rectQuad(boxX - border, boxY - border, boxW + 2 * border, boxH + 2 * border, {230, 230, 230, 255}));
    renderer.addQuad(nullptr, nullptr, engine::BlendFunc::kDisable, rectQuad(boxX, boxY, boxW, boxH, {20, 24, 40, 255}));

    std::string actions = "止める [Enter]";
    if (alarm.snooze > 0) actions += "   スヌーズ " + std::to_string(alarm.snoozeMinutes()) + "分 [S]";
    const std::string lines[kBannerLines] = {AlarmService::timeText(alarm), alarm.message, actions};
    const int pixelHeight = static_cast<int>(boxH * 0.2f);
    // Holds everything the line textures depend on: the pixel height and the three texts. It
    // starts with a number, so it can never equal the cleared m_bannerShown.
    std::string key = std::to_string(pixelHeight);
    for (const std::string& line : lines) key += "\n" + line;
    if (key != m_bannerShown) {
        m_bannerShown = key;
        for (int i = 0; i < kBannerLines; ++i) {
            auto image = m_text.render(lines[i], pixelHeight);
            m_bannerTexture[i] = image ? engine::Texture2D::createWithImage(*image) : nullptr;
        }
    }
    // A 1000x1000 frame gives a box of 900x200, padding 16 and a line step of (200 - 32) / 3 = 56.
    const float pad = boxH * 0.08f, lineStep = (boxH - 2 * pad) / kBannerLines;
    for (int i = 0; i < kBannerLines; ++i) {
        // A line that could not be rendered leaves its row blank; the others keep their places.
        if (!m_bannerTexture[i]) continue;
        const auto tw = static_cast<float>(m_bannerTexture[i]->pixelsWide());
        const auto th = static_cast<float>(m_bannerTexture[i]->pixelsHigh());
        // A long message is drawn smaller rather than cut.
        const float fit = tw > boxW - 2 * pad ? (boxW - 2 * pad) / tw : 1.0f;
        const float y = boxY + boxH - pad - lineStep * static_cast<float>(i) - (lineStep + th * fit) / 2;
        renderer.addQuad(m_bannerTexture[i].get(), nullptr, engine::BlendFunc::kAlphaPremultiplied,
                         rectQuad(boxX + pad, y, tw * fit, th * fit, {255, 255, 255, 255}));
    }
}

} // namespace host
