/*
 * Opens an SDL window with an OpenGL context, turns SDL events into engine input and drives the
 * world's frames. Run is the full loop: pump events, step the world, draw, then sleep to the frame
 * cap. Present handles a single frame for callers that step the world themselves. Both share the
 * event pump and the quit flag, which stays set once raised. Positions and sizes passed on are in
 * drawable pixels with the origin at the bottom-left, whereas SDL counts from the top-left.
 */
#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace fs {
namespace {
// Keys without a mapping become None, which PumpEvents does not forward. The Android back button
// arrives as SDLK_AC_BACK and acts as Escape.
KeyCode MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    default: return KeyCode::None;
  }
}
}  // namespace

struct DesktopWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool fullscreen = false;
  // Remembered so that the world is told of a pause or resume only when the state really changes.
  bool minimized = false;
};

// Only checks that an X11 or Wayland display is named in the environment; it does not try to
// connect.
bool DisplayAvailable() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

DesktopWindow::DesktopWindow(const DesktopOptions& options) : _impl(std::make_unique<Impl>()), _options(options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  _impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_impl->window) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  _impl->gl = SDL_GL_CreateContext(_impl->window);
  if (!_impl->gl) {
    // The destructor does not run when a constructor throws, so the window is released here.
    SDL_DestroyWindow(_impl->window);
    throw std::runtime_error(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
  }
  SDL_GL_SetSwapInterval(1);  // may be refused (software GL); the frame cap still paces us
  // Uses drawable pixels, not window points: an 800x600 window on a 2x display reports 1600x1200.
  Screen::SetSize(drawableWidth(), drawableHeight());
  Debug::Log(std::string("OpenGL: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

DesktopWindow::~DesktopWindow() {
  // The context goes before the window it was created for.
  if (_impl->gl) SDL_GL_DeleteContext(_impl->gl);
  if (_impl->window) SDL_DestroyWindow(_impl->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int DesktopWindow::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_impl->window, &w, &h);
  return w;
}
int DesktopWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_impl->window, &w, &h);
  return h;
}

void DesktopWindow::PumpEvents(World& world) {
  SDL_Event e;
  // Window points to drawable pixels (high-DPI), with the origin at the bottom-left.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(_impl->window, &ww, &wh);
  float sx = static_cast<float>(drawableWidth()) / static_cast<float>(ww);
  float sy = static_cast<float>(drawableHeight()) / static_cast<float>(wh);
  auto toPixels = [&](int x, int y) {
    // With an 800x600 window and a 1600x1200 drawable, both scales are 2, so a click at (100, 50)
    // becomes (200, 1100).
    return Vector2{static_cast<float>(x) * sx, static_cast<float>(drawableHeight()) - static_cast<float>(y) * sy};
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: _quit = true; break;
      case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events under this id; they are skipped because the
        // finger events below already cover them.
        if (e.motion.which != SDL_TOUCH_MOUSEID) InputFeed::MouseMoved(toPixels(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // real touches arrive as finger events
        // Left is 0, right is 1, and any other button counts as 2.
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        // The position goes first so that the press or release is handled where it happened.
        InputFeed::MouseMoved(toPixels(e.button.x, e.button.y));
        InputFeed::MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL: InputFeed::MouseWheel(e.wheel.preciseY); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions run from 0 to 1 across the window, so they scale directly by the
        // drawable size: (0.25, 0.25) on 1600x1200 gives (400, 900) once y is flipped.
        Vector2 p{e.tfinger.x * static_cast<float>(drawableWidth()),
                  (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight())};
        int id = static_cast<int>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERUP)
          InputFeed::FingerUp(id);
        else
          InputFeed::Finger(id, p, true);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyCode k = MapKey(e.key.keysym.sym);
        // Key repeat is ignored, or holding F11 would keep flipping the mode. The key press is
        // still forwarded as input below.
        if (k == KeyCode::F11 && e.type == SDL_KEYDOWN && !e.key.repeat) {
          _impl->fullscreen = !_impl->fullscreen;
          SDL_SetWindowFullscreen(_impl->window, _impl->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        if (k != KeyCode::None && !e.key.repeat) InputFeed::Key(k, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_TEXTINPUT: InputFeed::Text(e.text.text); break;
      case SDL_WINDOWEVENT:
        // SDL also sends RESTORED when a maximised window returns to normal size; the flag keeps
        // that from reaching the world as a resume without a pause.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !_impl->minimized) {
          _impl->minimized = true;
          world.SendApplicationPause(true);
        } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                   _impl->minimized) {
          _impl->minimized = false;
          world.SendApplicationPause(false);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // SIZE_CHANGED also follows size changes made by the program, such as the fullscreen
          // switch, not just those made by the user.
          Screen::SetSize(drawableWidth(), drawableHeight());
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          world.SendApplicationFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        break;
      default: break;
    }
  }
}

void DesktopWindow::DrawAndSwap(const std::function<void(int, int)>& draw) {
  // Set on each frame because the drawable size can change between frames.
  glViewport(0, 0, drawableWidth(), drawableHeight());
  glClearColor(0.11f, 0.12f, 0.14f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (draw) draw(drawableWidth(), drawableHeight());
  SDL_GL_SwapWindow(_impl->window);
}

// Neither steps the world nor sleeps; the caller does the pacing. Returns false once a quit was
// requested, without drawing.
bool DesktopWindow::Present(World& world, const std::function<void(int, int)>& draw) {
  PumpEvents(world);
  if (_quit) return false;
  DrawAndSwap(draw);  // drawn even when minimised: a scenario's screenshot still needs the frame
  return true;
}

int DesktopWindow::Run(World& world, const std::function<void(int, int)>& draw) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  auto next = last;
  // A cap of 60 gives 16,666,666 ns per frame; zero or less turns the sleep off.
  const auto period = _options.frameCap > 0 ? std::chrono::nanoseconds(1'000'000'000LL / _options.frameCap)
                                            : std::chrono::nanoseconds(0);
  int frames = 0;
  // SDL_TEXTINPUT events arrive only while text input is started.
  SDL_StartTextInput();
  // A negative maxFrames means no limit, and 0 returns without running a frame.
  while (!_quit && (_options.maxFrames < 0 || frames < _options.maxFrames)) {
    PumpEvents(world);
    if (_options.stopRequested && _options.stopRequested()) _quit = true;
    // Leaves before the step, so the returned count covers only frames the world really ran.
    if (_quit) break;
    auto now = clock::now();
    // Measured from one loop pass to the next, so it includes drawing and sleeping; the first step
    // gets a value near zero.
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    world.Step(dt);
    ++frames;
    // A minimised window skips drawing, but the world is still stepped and the frame counted.
    if (!_impl->minimized) DrawAndSwap(draw);
    if (period.count() > 0) {
      // Deadlines advance from the previous deadline, not from the wake-up time, so waking 1 ms
      // late shortens the next wait instead of adding up as drift.
      next += period;
      if (next < clock::now()) next = clock::now();  // fell behind: do not try to catch up
      std::this_thread::sleep_until(next);
    }
  }
  SDL_StopTextInput();
  return frames;
}

}  // namespace fs
