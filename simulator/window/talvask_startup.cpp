/*
 * Starts the simulator and runs its message loop. start_talvask registers the resources once,
 * clears runtime leftovers, then parses the command line, finds and loads the skin, and decodes
 * the skin's icon. It then builds the window and its menu, registers the window class when it is
 * not yet there, and creates and centres the window. Any step that fails returns kFailedStart, and
 * parse, skin and icon failures are reported through report_start_failure. run_talvask pumps
 * messages until GetMessage stops, then unregisters the class.
 */
#include "simulator/window/talvask_startup.h"

#include "platform/ipc/leftovers.h"
#include "platform/res/resources.h"
#include "simulator/skin/skin_icon.h"
#include "simulator/window/message_boxes.h"

const kit::res::Module& talvask_resources();

namespace simwin {
namespace {

constexpr int kFailedStart = 1;

// Makes an icon whose pixels with zero alpha become transparent: each such pixel's colour is
// zeroed and its bit in the 1-bit mask is set. An empty size gives null. For a width of 20,
// mask_stride is (20+15)/16*2 = 4 bytes, and pixel x=9 sets bit 0x40 of byte 1.
HICON make_icon(const sim::SkinIcon& icon) {
    if (icon.width == 0 || icon.height == 0) return nullptr;
    // Colour as 32-bit rows; the mask (word-aligned rows) marks the transparent pixels.
    std::uint32_t mask_stride = (icon.width + 15) / 16 * 2;
    std::vector<std::uint8_t> mask(std::size_t(mask_stride) * icon.height, 0);
    std::vector<std::uint32_t> colour(icon.argb);
    for (std::uint32_t y = 0; y < icon.height; ++y) {
        for (std::uint32_t x = 0; x < icon.width; ++x) {
            std::uint32_t& pixel = colour[std::size_t(y) * icon.width + x];
            // Any non-zero alpha keeps the pixel opaque, unchanged.
            if (pixel >> 24) continue;
            pixel = 0;
            mask[std::size_t(y) * mask_stride + x / 8] |= std::uint8_t(0x80 >> (x % 8));
        }
    }
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = CreateBitmap(int(icon.width), int(icon.height), 1, 32, colour.data());
    info.hbmMask = CreateBitmap(int(icon.width), int(icon.height), 1, 1, mask.data());
    HICON made = CreateIconIndirect(&info);
    // CreateIconIndirect copies the bitmaps, so they are deleted here whether or not it succeeded.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return made;
}

// The pointer points into the caller's variant and is valid only while that variant lives.
template <class T>
T* value_or_report(std::variant<T, sim::SimFailure>& result, bool ide_shows_it) {
    if (auto* failure = std::get_if<sim::SimFailure>(&result)) {
        report_start_failure(*failure, ide_shows_it);
        return nullptr;
    }
    return &std::get<T>(result);
}

}  // namespace

std::variant<std::unique_ptr<SimWindow>, int> start_talvask(const StartRequest& request) {
    // The static makes the registration happen once per process, however often start_talvask runs.
    static const bool registered = (kit::res::register_module(&talvask_resources()), true);
    (void)registered;

    // What killed simulators and IDEs left in the runtime folder goes before
    // this simulator adds its own.
    ipc::remove_leftovers();
    auto parsed = sim::parse_sim_command_line(request.arguments, request.program_dir);
    // Whether an IDE will show the failure is not known before the options exist, so a parse
    // failure is always reported here.
    sim::SimOptions* options = value_or_report(parsed, false);
    if (!options) return kFailedStart;
    // The IDE that started this debug run tells the user why its start failed.
    const bool ide_shows_it = options->debug && sim::IdeLink(options->ide_window).connected();

    sim::SkinList skins = sim::find_skins(request.program_dir, options->skin_path);
    if (skins.problem) show_failure(*skins.problem);
    if (skins.entries.empty()) {
        report_start_failure(sim::sim_failure(sim::kFindSkinError), ide_shows_it);
        return kFailedStart;
    }
    std::filesystem::path skin_path = sim::start_skin_path(skins, request.program_dir, request.remembered_skin);
    auto loaded = sim::load_skin(skin_path);
    sim::Skin* skin = value_or_report(loaded, ide_shows_it);
    if (!skin) return kFailedStart;
    auto decoded_icon = sim::decode_skin_icon(skin->icon_file, skin_path.string());
    sim::SkinIcon* icon = value_or_report(decoded_icon, ide_shows_it);
    if (!icon) return kFailedStart;

    auto window =
        std::make_unique<SimWindow>(WindowSetup{*options, request.program_dir, std::move(skins),
                                                sim::LoadedSkin{skin_path, std::move(*skin)}, request.pace_hz,
                                                request.starter});
    if (!window->make_menu()) return kFailedStart;

    WNDCLASS existing{};
    // A class left registered by an earlier start is reused, and then no icon is made.
    if (!GetClassInfo(nullptr, kWindowClass, &existing) && !SimWindow::register_class(make_icon(*icon)))
        return kFailedStart;
    HWND hwnd = window->create();
    if (!hwnd) {
        // A failed creation has shown its own message (memory files, the emulation).
        return kFailedStart;
    }
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Centres the outer rectangle: a 400-pixel-wide window on a 1920-pixel screen goes to x = 760.
    SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    ShowWindow(hwnd, request.show_command);
    UpdateWindow(hwnd);
    return window;
}

int run_talvask(SimWindow& window) {
    MSG msg{};
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    UnregisterClass(kWindowClass, nullptr);
    // A non-zero WM_QUIT code wins. Otherwise, including when GetMessage failed, the window's own
    // exit code is returned.
    return msg.message == WM_QUIT && msg.wParam ? int(msg.wParam) : window.exit_code();
}

}  // namespace simwin
