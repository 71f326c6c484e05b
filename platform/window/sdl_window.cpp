/*
 * Shows bitmaps in an SDL window and turns its mouse, wheel and keyboard events into calls on a
 * ScreenInput. Opening picks a scale and creates the window and renderer; each presented bitmap is
 * copied into a texture that is kept, so the window can be repainted without a new frame. Waiting
 * blocks on SDL's queue and then delivers whatever has gathered there. Another thread can end the
 * wait early by pushing a wake event, with an atomic flag keeping a second one out of the queue.
 */
#include "platform/window/sdl_window.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/graphics/image.hpp"
#include "platform/window/sdl_library.hpp"

namespace nw {

namespace {

// Points the content offset moves for one notch of the wheel.
constexpr CGFloat kWheelStep = 40;

}  // namespace

struct SdlWindow::Impl {
    Options options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    Uint32 wakeEvent = 0;
    // One wake event in the queue is enough, however often the run loop is posted to.
    std::atomic<bool> wakePending{false};

    // Released in the reverse order of creation, as the texture belongs to the renderer and the
    // renderer to the window. The null checks matter when open() gives up halfway.
    ~Impl()
    {
        if (texture) sdl().SDL_DestroyTexture(texture);
        if (renderer) sdl().SDL_DestroyRenderer(renderer);
        if (window) sdl().SDL_DestroyWindow(window);
        sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // A window position (its own pixels) in screen points.
    CGPoint toPoints(int x, int y) const
    {
        // Mouse positions and this size share the same units, so display density plays no part: in
        // a window 640 wide showing 320 points, x = 100 becomes 50. The max() avoids dividing by
        // zero.
        int w = 1, h = 1;
        sdl().SDL_GetWindowSize(window, &w, &h);
        return {x * options.points.width / std::max(w, 1), y * options.points.height / std::max(h, 1)};
    }

    void show()
    {
        sdl().SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        sdl().SDL_RenderClear(renderer);
        // Without source and target rectangles the whole texture is stretched over the whole
        // window; before the first frame the window stays white.
        if (texture) sdl().SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        sdl().SDL_RenderPresent(renderer);
    }

    // Hands one event to the input; false when the member closed the window.
    bool deliver(const SDL_Event& event, ScreenInput& input)
    {
        switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) show();
            // The button's release may go to another window, so the touch is cancelled instead of
            // staying down.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input.fingerIsDown()) input.fingerCancel();
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) input.fingerDown(toPoints(event.button.x, event.button.y));
            else if (event.button.button == SDL_BUTTON_X1 && !input.fingerIsDown()) input.goBack();
            return true;
        case SDL_MOUSEMOTION:
            if (input.fingerIsDown()) input.fingerMove(toPoints(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) input.fingerUp(toPoints(event.button.x, event.button.y));
            return true;
        case SDL_MOUSEWHEEL: {
            if (input.fingerIsDown()) return true;
            int x = 0, y = 0;
            // The pointer's position is asked for separately, to find what to scroll.
            sdl().SDL_GetMouseState(&x, &y);
            // A flipped wheel reports its values reversed; this turns them back. One notch up (y =
            // 1) then moves the offset by -40.
            CGFloat flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            // Wheel up shows what lies above: the content offset goes down.
            input.scroll(toPoints(x, y), {event.wheel.x * kWheelStep * flip, -event.wheel.y * kWheelStep * flip});
            return true;
        }
        case SDL_TEXTINPUT:
            input.typeText(event.text.text);
            return true;
        // Only keys that produce no text are handled here; letters arrive as SDL_TEXTINPUT and
        // would otherwise be typed twice. Return and Backspace repeat while held, F2 and Escape do
        // not.
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                input.pressKey(ScreenKey::Return);
            } else if (event.key.keysym.sym == SDLK_BACKSPACE) {
                input.pressKey(ScreenKey::Backspace);
            } else if (event.key.keysym.sym == SDLK_F2 && !event.key.repeat) {
                input.shake();
            } else if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat && !input.fingerIsDown()) {
                input.goBack();
            }
            return true;
        default:
            return true;
        }
    }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
SdlWindow::~SdlWindow() = default;

double fittingScale(CGSize points, CGSize usable, double largest)
{
    // Room for the window manager's title bar and frame.
    constexpr CGFloat kDecorationHeight = 40, kDecorationWidth = 8;
    if (points.width <= 0 || points.height <= 0) return largest;
    // For 320 x 568 points on a usable 1366 x 728, the height decides: 688 / 568 = 1.211, rounded
    // down to 1.21 so that the window still fits. The clamp below needs `largest` to be at least
    // 0.25.
    const double fit =
        std::min((usable.width - kDecorationWidth) / points.width, (usable.height - kDecorationHeight) / points.height);
    // In hundredths, so that the window's size in pixels stays whole for common screens.
    return std::clamp(std::floor(std::min(fit, largest) * 100) / 100, 0.25, largest);
}

std::unique_ptr<SdlWindow> SdlWindow::open(const Options& options, std::string* error)
{
    // The message is built before the caller's locals are destroyed, so SDL's error is read before
    // the cleanup can change it.
    auto fail = [&](const std::string& what) -> std::unique_ptr<SdlWindow> {
        if (error) *error = what + ": " + sdl().SDL_GetError();
        return nullptr;
    };
    std::string why;
    if (!sdlLibrary(&why)) {
        if (error) *error = "no display library: " + why;
        return nullptr;
    }
    // The app draws its own picture; the screen saver may run, and the half-size window is smoothed.
    sdl().SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    sdl().SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no display");
    // Made only once the subsystems have started, since its destructor shuts them down.
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    // Zero or less asks for a fitted scale, measured on the first display; if its bounds are
    // unknown, 2 is used.
    if (impl->options.scale <= 0) {
        SDL_Rect usable{};
        impl->options.scale =
            sdl().SDL_GetDisplayUsableBounds(0, &usable) == 0
                ? fittingScale(options.points, {static_cast<CGFloat>(usable.w), static_cast<CGFloat>(usable.h)})
                : 2;
    }
    int width = static_cast<int>(std::lround(options.points.width * impl->options.scale));
    int height = static_cast<int>(std::lround(options.points.height * impl->options.scale));
    impl->window = sdl().SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) return fail("cannot open a window");
    impl->renderer = sdl().SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Falls back to drawing on the processor where no renderer with vertical sync can be had.
    if (!impl->renderer) impl->renderer = sdl().SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) return fail("cannot draw into the window");
    impl->wakeEvent = sdl().SDL_RegisterEvents(1);
    sdl().SDL_StartTextInput();
    impl->show();
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

void SdlWindow::present(const std::shared_ptr<UIImage>& frame)
{
    if (frame && frame->CGImage()) presentScreen(*frame->CGImage(), frame->scale());
}

void SdlWindow::presentScreen(const CGImage& bitmap, CGFloat)
{
    if (bitmap.width() <= 0 || bitmap.height() <= 0) return;
    // The texture is reused while the bitmap's size stays the same. After a failed creation it is
    // null, so the next frame tries again.
    if (!impl_->texture || impl_->textureWidth != bitmap.width() || impl_->textureHeight != bitmap.height()) {
        if (impl_->texture) sdl().SDL_DestroyTexture(impl_->texture);
        // The bitmap's pixels are 32-bit ARGB in native order; the screen's picture is opaque.
        impl_->texture = sdl().SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                 bitmap.width(), bitmap.height());
        impl_->textureWidth = bitmap.width();
        impl_->textureHeight = bitmap.height();
        if (!impl_->texture) return;
    }
    // The stride gives the bytes from one row to the next, which may exceed the visible pixels.
    sdl().SDL_UpdateTexture(impl_->texture, nullptr, bitmap.data(), bitmap.stride());
    impl_->show();
}

bool SdlWindow::waitForEvents(double seconds, ScreenInput& input)
{
    SDL_Event event;
    // Rounded up so that a short wait does not become a busy loop: 0.0004 s waits 1 ms, not 0. A
    // negative time just polls.
    int milliseconds = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000));
    // A timeout is not an end: true means the window is still open.
    if (!sdl().SDL_WaitEventTimeout(&event, milliseconds)) return true;
    do {
        if (event.type == impl_->wakeEvent) {
            // Cleared as the event is taken out, so a later wake() can push a new one. The
            // `continue` goes on to the loop's condition, which polls the next event.
            impl_->wakePending = false;
            continue;
        }
        if (!impl_->deliver(event, input)) return false;
    } while (sdl().SDL_PollEvent(&event));
    return true;
}

void SdlWindow::wake()
{
    // exchange() returns the old value, so of several threads calling at once only the one that
    // found false pushes the event.
    if (impl_->wakePending.exchange(true)) return;
    SDL_Event event{};
    event.type = impl_->wakeEvent;
    sdl().SDL_PushEvent(&event);
}

}  // namespace nw
