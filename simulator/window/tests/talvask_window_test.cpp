// The simulator as a person sees it: the running device's picture, keys that
// reach the ROM, the popup menu, rotation, and an exit that never hangs.
#include <array>
#include <cstring>
#include <tuple>

#include "platform/gdi/png_writer.h"
#include "platform/res/resources.h"
#include "simulator/window/key_mapping.h"
#include "simulator/window/message_boxes.h"
#include "simulator/window/popup_menu.h"
#include "simulator/window/tests/talvask_fixture.h"

// Tests that call simwin's menu and box functions directly, without a started window, register
// this module first so that their texts can be loaded.
const kit::res::Module& talvask_resources();

namespace simwin_test {
namespace {

// Enough cycles for the demo ROM to draw and the LCD to be refreshed a few times.
constexpr std::uint64_t kBooted = 4'000'000;

// Saves the window's picture to `file` and returns the bytes as written, so the golden comparison
// sees the PNG itself; a failed save is reported with the display's error text.
std::string png_of(kit::display::Headless& display, HWND hwnd, const std::filesystem::path& file) {
    std::string error;
    EXPECT_TRUE(display.save_png(hwnd, file, &error)) << error;
    return testing_kit::read_file(file);
}

// One menu entry as items_of reads it; the defaulted == lets EXPECT_EQ compare whole vectors, and
// `state` holds only the grayed, checked and separator bits.
struct MenuItem {
    UINT id;
    std::string text;
    UINT state;
    bool operator==(const MenuItem&) const = default;
};

// Lets googletest print a mismatching entry as `id "text" state` rather than as raw bytes.
void PrintTo(const MenuItem& item, std::ostream* out) { *out << item.id << " \"" << item.text << "\" " << item.state; }

std::vector<MenuItem> items_of(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Zeroed so that an entry for which nothing is copied, such as a separator, reads as an
        // empty string; texts longer than 127 characters are cut.
        char text[128] = {};
        GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        // The mask drops every other state bit, so only the three flags the expected lists name
        // take part in the comparison.
        UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED | MF_SEPARATOR);
        items.push_back({GetMenuItemID(menu, i), text, state});
    }
    return items;
}

using TalvaskWindow = TalvaskFixture;

// The qv4700 skin gives a 440 by 600 window, centred across the screen, whose booted picture must
// match the reviewed golden; a clean exit returns 0 with no boxes shown and leaves the RAM file in
// the folder.
TEST_F(TalvaskWindow, TheRunningDemoDeviceLooksAsReviewed) {
    ASSERT_TRUE(start(demo_arguments()));
    HWND hwnd = window->hwnd();
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.right - rect.left, 440);
    EXPECT_EQ(rect.bottom - rect.top, 600);
    // Centred on the screen.
    EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - 440) / 2);
    // Each display.then step runs from run()'s message loop; hold_after leaves the device held, so
    // the LCD does not change while it is captured.
    display.then([&] {
        ASSERT_TRUE(hold_after(kBooted));
        // Forces a paint of the whole client area before the shot, so the PNG shows the held LCD
        // rather than an earlier frame.
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        EXPECT_TRUE(testing_kit::matches_golden("simulator/window/tests/golden/demo_device.png",
                                                png_of(display, hwnd, folder / "shot.png")));
        exit_simulator();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "ram.mem"));
}

TEST_F(TalvaskWindow, AKeyPressedOnThePcReachesTheRomAndIsReleasedWithTheFocus) {
    ASSERT_TRUE(start(demo_arguments()));
    auto loaded = sim::load_skin(folder / "qv4700.cfs");
    ASSERT_TRUE(std::holds_alternative<sim::Skin>(loaded));
    const sim::Skin& skin = std::get<sim::Skin>(loaded);
    std::size_t key = 0;
    while (key < skin.keys.size() && (skin.keys[key].pc_keys[0] == 0 || skin.keys[key].is_power_key())) ++key;
    ASSERT_LT(key, skin.keys.size());
    int vk = skin.keys[key].pc_keys[0];
    std::uint8_t idle[8], held[8];
    // Reads the eight device bytes at 0x300 to 0x307; they are only ever compared whole against
    // the idle snapshot, so which bit a key sets does not matter.
    auto keys_read = [&](std::uint8_t* out) {
        for (int i = 0; i < 8; ++i) out[i] = device_byte(std::uint16_t(0x300 + i));
    };
    display.then([&] {
        ASSERT_TRUE(hold_after(kBooted));
        // The idle snapshot is taken while held and before any key goes down.
        keys_read(idle);
        // The device is resumed so that the ROM can scan the key, and the window is focused
        // because key messages go to the focused window.
        window->kernel().Resume();
        SetFocus(window->hwnd());
        kit::user::inject_key(vk, true);
    });
    display.then([&] {
        // run_until leaves the device held, as hold_after does, so every step resumes it before
        // the next injection.
        ASSERT_TRUE(run_until([&] {
            keys_read(held);
            return std::memcmp(idle, held, 8) != 0;
        })) << "the ROM never saw the key";
        window->kernel().Resume();
        SetFocus(nullptr);  // losing the focus lets go of the key
    });
    display.then([&] {
        std::uint8_t now[8];
        ASSERT_TRUE(run_until([&] {
            keys_read(now);
            return std::memcmp(idle, now, 8) == 0;
        })) << "the key stayed held after the focus went";
        window->kernel().Resume();
        exit_simulator();
    });
    EXPECT_EQ(run(), 0);
}

// A key pressed with the mouse is a push button: the ROM sees it let go while
// the pointer is off it (over another key too, which stays up), down again when
// the pointer comes back with the button held, and up with the button.
TEST_F(TalvaskWindow, AKeyPressedWithTheMouseIsLetGoWhileThePointerIsOffIt) {
    ASSERT_TRUE(start(demo_arguments()));
    auto loaded = sim::load_skin(folder / "qv4700.cfs");
    ASSERT_TRUE(std::holds_alternative<sim::Skin>(loaded));
    const sim::Skin& skin = std::get<sim::Skin>(loaded);
    // `key` is the first key that is not the power key and `other` the next such key after it;
    // only `other` is checked against the count, which is enough because it lies past `key`.
    std::size_t key = 0;
    while (key < skin.keys.size() && skin.keys[key].is_power_key()) ++key;
    std::size_t other = key + 1;
    while (other < skin.keys.size() && skin.keys[other].is_power_key()) ++other;
    ASSERT_LT(other, skin.keys.size());
    // Centre of a key in the unturned layout, turned into screen coordinates because the injected
    // mouse events take screen points.
    auto middle_of = [&](std::size_t k) {
        const sim::SkinRect area = simwin::key_area(skin, false, k);
        POINT point{LONG(area.x + area.width / 2), LONG(area.y + area.height / 2)};
        ClientToScreen(window->hwnd(), &point);
        return point;
    };
    std::array<std::uint8_t, 8> idle{};
    auto keys_read = [&] {
        std::array<std::uint8_t, 8> now{};
        for (int i = 0; i < 8; ++i) now[i] = device_byte(std::uint16_t(0x300 + i));
        return now;
    };
    // Lets the device run until the keys it reads are idle or not, as `down` says.
    auto device_sees = [&](bool down) {
        // With `down` true this waits until any of the eight bytes differs from idle; with false,
        // until all of them match idle again.
        const bool seen = run_until([&] { return (keys_read() != idle) == down; });
        window->kernel().Resume();
        return seen;
    };
    display.then([&] {
        ASSERT_TRUE(hold_after(kBooted));
        idle = keys_read();
        window->kernel().Resume();
        kit::user::inject_mouse_button(kit::user::MouseButton::left, true, middle_of(key));
    });
    display.then([&] {
        ASSERT_TRUE(device_sees(true)) << "the ROM never saw the key";
        // The button stays down while the pointer moves onto `other`; waiting for the idle bytes
        // then shows both that `key` went up and that `other` did not go down.
        kit::user::inject_mouse_move(middle_of(other));
    });
    display.then([&] {
        ASSERT_TRUE(device_sees(false)) << "the key stayed held with the pointer off it";
        kit::user::inject_mouse_move(middle_of(key));
    });
    display.then([&] {
        ASSERT_TRUE(device_sees(true)) << "the key was not pressed again as the pointer came back";
        kit::user::inject_mouse_button(kit::user::MouseButton::left, false, middle_of(key));
    });
    display.then([&] {
        ASSERT_TRUE(device_sees(false)) << "the key stayed held after the button";
        exit_simulator();
    });
    EXPECT_EQ(run(), 0);
}

// Alt+F4 closes the simulator where no window manager takes it first, and no
// device key bound to F4 goes down on the way.
TEST_F(TalvaskWindow, AltF4ClosesTheWindowWithoutAWindowManager) {
    ASSERT_TRUE(start(demo_arguments()));
    display.then([&] {
        // 100,000 cycles are enough here because nothing on the screen is checked; Alt and F4 go
        // down with no key-up, and the test passes only if the loop ends with 0.
        ASSERT_TRUE(hold_after(100000));
        window->kernel().Resume();
        SetFocus(window->hwnd());
        kit::user::inject_key(VK_MENU, true);
        kit::user::inject_key(VK_F4, true);
    });
    EXPECT_EQ(run(), 0);
    // The window is destroyed, not just hidden.
    EXPECT_FALSE(IsWindow(window->hwnd()));
}

// Menu ids run from 101 in order, skins first, so a second skin shifts every command id by one;
// skins sort by file name, and "qv4700-small.cfs" comes first because '-' (0x2D) is below '.'
// (0x2E). The loaded skin is checked, and Suspend and Watch and Sound Effect are grayed in this
// run.
TEST_F(TalvaskWindow, ThePopupMenuListsEachSkinAndGraysWhatTheRunCannotDo) {
    struct Case {
        std::vector<std::string> skins;
        std::vector<MenuItem> expected;
    };
    const std::vector<Case> cases = {
        {{"qv4700.cfs"},
         {{101, "QV4700", MF_CHECKED},
          {0, "", MF_SEPARATOR},
          {102, "&Rotate", 0},
          {103, "Suspend and &Watch", MF_GRAYED},
          {104, "Sound &Effect", MF_GRAYED},
          {105, "&Setting...", 0},
          {106, "&Download...", 0},
          {0, "", MF_SEPARATOR},
          {107, "&Minimize", 0},
          {108, "&Reset", 0},
          {109, "E&xit", 0}}},
        {{"qv4700.cfs", "qv4700-small.cfs"},
         {{101, "QV4700 small", 0},
          {102, "QV4700", MF_CHECKED},
          {0, "", MF_SEPARATOR},
          {103, "&Rotate", 0},
          {104, "Suspend and &Watch", MF_GRAYED},
          {105, "Sound &Effect", MF_GRAYED},
          {106, "&Setting...", 0},
          {107, "&Download...", 0},
          {0, "", MF_SEPARATOR},
          {108, "&Minimize", 0},
          {109, "&Reset", 0},
          {110, "E&xit", 0}}},
    };
    for (const Case& c : cases) {
        // Labels any failure with the number of skins, which tells the two cases apart.
        SCOPED_TRACE(c.skins.size());
        // Destroys the previous case's window before the next start.
        window.reset();
        ASSERT_TRUE(start(demo_arguments(), c.skins));
        std::vector<MenuItem> items = items_of(window->menu());
        for (MenuItem& item : items)
            if (item.state & MF_SEPARATOR) item = {0, "", MF_SEPARATOR};
        EXPECT_EQ(items, c.expected);
        display.then([&] { exit_simulator(); });
        EXPECT_EQ(run(), 0);
        // Removes every skin file in the folder, so that the next case starts with only the skins
        // it lists.
        for (const sim::SkinEntry& skin : sim::find_skins(folder.path(), "").entries)
            std::filesystem::remove(skin.path);
    }
}

// A skin's display name is shown as it is: an '&' in it is no mnemonic mark.
TEST_F(TalvaskWindow, ThePopupMenuShowsASkinNameWithAnAmpersandAsItIs) {
    kit::res::register_module(&talvask_resources());  // the command texts
    std::string error;
    // With a default MenuState the first skin is the checked one, as items[0] shows.
    HMENU menu = simwin::build_popup_menu({"R&D board", "QV4700"}, simwin::MenuState{}, &error);
    ASSERT_NE(menu, nullptr) << error;
    const std::vector<MenuItem> items = items_of(menu);
    ASSERT_GE(items.size(), 2u);
    // The stored text doubles the '&', which a menu shows as one literal '&', so the builder has
    // to double every ampersand in a skin name.
    EXPECT_EQ(items[0], (MenuItem{101, "R&&D board", MF_CHECKED}));
    EXPECT_EQ(items[1], (MenuItem{102, "QV4700", 0}));
    DestroyMenu(menu);
}

// Choosing the small skin resizes the window to 220 by 300 and moves the check mark from the large
// skin to the small one, with no box shown.
TEST_F(TalvaskWindow, ASkinChosenFromTheMenuTakesOverTheWindow) {
    ASSERT_TRUE(start(demo_arguments(), {"qv4700.cfs", "qv4700-small.cfs"}));
    const simwin::MenuIds& ids = window->menu_ids();
    display.then([&] {
        PostMessage(window->hwnd(), WM_COMMAND, ids.skin(0), 0);  // "QV4700 small" sorts first
    });
    display.then([&] {
        RECT rect{};
        GetWindowRect(window->hwnd(), &rect);
        EXPECT_EQ(rect.right - rect.left, 220);
        EXPECT_EQ(rect.bottom - rect.top, 300);
        EXPECT_EQ(GetMenuState(window->menu(), ids.skin(0), MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
        EXPECT_EQ(GetMenuState(window->menu(), ids.skin(1), MF_BYCOMMAND) & MF_CHECKED, 0u);
        EXPECT_TRUE(boxes.empty());
        exit_simulator();
    });
    EXPECT_EQ(run(), 0);
}

TEST_F(TalvaskWindow, RotateFromThePopupMenuSwapsWidthAndHeightAndKeepsThePlaceOnTheScreen) {
    ASSERT_TRUE(start(demo_arguments()));
    HWND hwnd = window->hwnd();
    // Moved by the user near the right edge: turned, it would run off the screen.
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The window's left edge is placed 450 pixels from the work area's right; the 440-wide picture
    // fits, but turned to 600 wide its right edge would stand 150 pixels past the work area.
    SetWindowPos(hwnd, nullptr, work.right - 450, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // A right click at client point (5, 300) opens the popup menu.
    display.then([&] { display.click(hwnd, POINT{5, 300}, kit::user::MouseButton::right); });
    display.then([&] {  // in the menu: past the skin and the separator to "Rotate"
        display.press(VK_DOWN);
        display.press(VK_DOWN);
        display.press(VK_RETURN);
    });
    display.then([&] {
        EXPECT_TRUE(window->turned());
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        EXPECT_EQ(rect.right - rect.left, 600);
        EXPECT_EQ(rect.bottom - rect.top, 440);
        // The turned window is moved left until its right edge meets the work area's, here by 150
        // pixels, while its top stays at 100.
        EXPECT_EQ(rect.right, work.right);
        EXPECT_EQ(rect.top, 100);
        // The Rotate entry is checked while the picture is turned.
        EXPECT_EQ(GetMenuState(window->menu(), window->menu_ids().rotate(), MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
        ASSERT_TRUE(hold_after(kBooted));
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        EXPECT_TRUE(testing_kit::matches_golden("simulator/window/tests/golden/demo_device_turned.png",
                                                png_of(display, hwnd, folder / "turned.png")));
        window->kernel().Resume();
        exit_simulator();
    });
    EXPECT_EQ(run(), 0);
}

// When turned, Up becomes Left, Down Right, Left Down and Right Up; unturned arrows and other keys
// such as 'A' come back as they are.
TEST(KeyMapping, ArrowsTurnWithThePictureAndOtherKeysStay) {
    struct Case {
        int key;
        bool turned;
        int expected;
    };
    for (Case c : {Case{VK_UP, true, VK_LEFT}, Case{VK_DOWN, true, VK_RIGHT}, Case{VK_LEFT, true, VK_DOWN},
                   Case{VK_RIGHT, true, VK_UP}, Case{VK_UP, false, VK_UP}, Case{'A', true, 'A'}})
        EXPECT_EQ(simwin::turned_arrow(c.key, c.turned), c.expected) << c.key << " " << c.turned;
}

// key_for_pc_key looks in both PC-key slots, so Return finds key 1 through its second slot, and
// with `turned` set it first turns the arrow, so Up finds the key bound to Left. key_at_point
// takes {x, y, width, height}: x 45 lies in 40 to 59, while 35 falls in the gap from 30 to 39 and
// -1 lies left of every key.
TEST(KeyMapping, KeysAreFoundByPcKeyAndByPointAndNothingElsePresses) {
    sim::Skin skin;
    skin.keys.push_back({"left", {10, 10, 20, 20}, 0x0101, {VK_LEFT, 0}});
    skin.keys.push_back({"enter", {40, 10, 20, 20}, 0x0202, {'Z', VK_RETURN}});
    EXPECT_EQ(simwin::key_for_pc_key(skin, VK_RETURN, false), 1u);
    EXPECT_EQ(simwin::key_for_pc_key(skin, VK_UP, true), 0u);  // Up presses the key bound to Left
    EXPECT_EQ(simwin::key_for_pc_key(skin, 'Q', false), std::nullopt);
    EXPECT_EQ(simwin::key_at_point(skin, false, 45, 15), 1u);
    EXPECT_EQ(simwin::key_at_point(skin, false, 35, 15), std::nullopt);
    EXPECT_EQ(simwin::key_at_point(skin, false, -1, 15), std::nullopt);
}

// Exit works while the emulation is held: the loop ends with 0 and the kernel is no longer
// running, so nothing waits for the held device to resume.
TEST_F(TalvaskWindow, ExitEndsTheSimulatorWhileTheEmulationIsHeld) {
    ASSERT_TRUE(start(demo_arguments()));
    display.then([&] {
        ASSERT_TRUE(hold_after(100000));
        exit_simulator();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(window->kernel().IsRunning());
}

TEST_F(TalvaskWindow, DownloadFromTheMenuFlashesTheProgramAndASecondOneWaits) {
    // Copies the demo program into the run's folder, where the dialog below names it.
    std::filesystem::copy_file(testing_kit::program_path("../simulator/demo/DEMOPROG.BIN"), folder / "DEMOPROG.BIN");
    // Answers only the dialog with template 115, writing the file name into control 1030 and
    // pressing OK; every other dialog is left to the fixture's default handling.
    answer_dialog = [&](const kit::user::DialogQuestion& q) -> std::optional<LONG_PTR> {
        if (q.template_id != 115) return std::nullopt;
        SetDlgItemText(q.dialog, 1030, "DEMOPROG.BIN");
        SendMessage(q.dialog, WM_COMMAND, IDOK, 0);
        return std::nullopt;
    };
    ASSERT_TRUE(start(demo_arguments()));
    display.then([&] {
        // Both requests are handled while the device is held: the second finds the first under way.
        ASSERT_TRUE(hold_after(kBooted));
        // Both commands are posted while the device is held, so the second is handled while the
        // first is still under way and brings up the one box checked next.
        PostMessage(window->hwnd(), WM_COMMAND, window->menu_ids().download(), 0);
        PostMessage(window->hwnd(), WM_COMMAND, window->menu_ids().download(), 0);
    });
    display.then([&] {
        EXPECT_EQ(boxes, std::vector<std::string>{"A download is already under way"});
        // The download has ended once the core's download state is idle again.
        EXPECT_TRUE(run_until([&] { return window->kernel().core().downloadState == simcpu::DownloadState::kIdle; }));
        window->kernel().Resume();
        exit_simulator();
    });
    EXPECT_EQ(run(), 0);
    // The program's name lies in external RAM slot 0 at its head, after the CPU block and 16 KB of internal RAM.
    std::string ram = testing_kit::read_file(folder / "ram.mem");
    // 0xA012 is 0xA002 plus 16, so the file holds the whole 16-byte name field, which pads
    // "DEMOPROG" with 8 spaces.
    ASSERT_GE(ram.size(), 0xA012u);
    EXPECT_EQ(ram.substr(0xA002, 16), "DEMOPROG        ");
}

TEST_F(TalvaskWindow, AChosenSkinIsComparedWithTheOneShownNotWithTheCommandLines) {
    // The profile's skin is shown at start, while "-if:qv4700.cfs" names the large one.
    remembered_skin = "qv4700-small";  // the profile's skin wins over "-if:qv4700.cfs"
    ASSERT_TRUE(start(demo_arguments(), {"qv4700.cfs", "qv4700-small.cfs"}));
    const simwin::MenuIds& ids = window->menu_ids();  // "QV4700 small" sorts first
    auto size_and_check = [&] {
        RECT rect{};
        GetWindowRect(window->hwnd(), &rect);
        bool small_checked = GetMenuState(window->menu(), ids.skin(0), MF_BYCOMMAND) & MF_CHECKED;
        bool large_checked = GetMenuState(window->menu(), ids.skin(1), MF_BYCOMMAND) & MF_CHECKED;
        return std::tuple(rect.right - rect.left, rect.bottom - rect.top, small_checked, large_checked);
    };
    // Started on the remembered small skin: 220 by 300 with the small skin checked.
    EXPECT_EQ(size_and_check(), std::tuple(220, 300, true, false)) << "the menu checks the skin shown";
    // Choosing the large skin, the same as the command line's, still switches, because it differs
    // from the one shown.
    display.then([&] { PostMessage(window->hwnd(), WM_COMMAND, ids.skin(1), 0); });
    display.then([&] {
        EXPECT_EQ(size_and_check(), std::tuple(440, 600, false, true)) << "the \"-if:\" skin takes over";
        PostMessage(window->hwnd(), WM_COMMAND, ids.skin(1), 0);  // the loaded one again: nothing
    });
    display.then([&] {
        // Choosing the skin already shown changes nothing and shows no box.
        EXPECT_EQ(size_and_check(), std::tuple(440, 600, false, true));
        EXPECT_TRUE(boxes.empty());
        exit_simulator();
    });
    EXPECT_EQ(run(), 0);
}

// The device takes the "-f:" file once the checked interpreter's cycle counter reaches 2^24.
constexpr std::uint64_t kAutoDownloadCycle = 16'777'216;

// Each case starts with a bad "-f:" file; the start goes on and no box comes up until the device
// has booted, and then exactly one box tells the error and the device keeps running.
TEST_F(TalvaskWindow, ABadFileToDownloadIsToldOnceTheDeviceHasBootedAndTheDeviceRunsOn) {
    struct Case {
        const char* file;
        const char* message;  // the start of the box's text
        std::string loader;   // "dl.ini" as it is when the download is due; empty: the build's
    };
    const Case cases[] = {
        {"missing.bin", "Open download file error ", ""},
        {"notes.doc", "Download File Must be \"*.bin\"  \"*.txt\" or \"*.bas\"", ""},
        {"short.bin", "Download file size out of range", ""},
        {"missing.txt", "Read download file error", ""},
        {"DEMOPROG.BIN", "Read \"dl.ini\" error", "too short a loader"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        captions.clear();
        // Rewritten every case, so "short.bin" is always 100 bytes and DEMOPROG.BIN the build's
        // own program.
        folder.write("short.bin", std::string(100, 'p'));
        std::filesystem::copy_file(testing_kit::program_path("../simulator/demo/DEMOPROG.BIN"), folder / "DEMOPROG.BIN",
                                   std::filesystem::copy_options::overwrite_existing);
        std::vector<std::string> arguments = demo_arguments();
        arguments.push_back(std::string("-f:") + c.file);
        ASSERT_TRUE(start(arguments)) << c.file << ": the start goes on";
        // dl.ini is replaced only after the start, so the start reads the build's loader and only
        // the download later meets the short one.
        if (!c.loader.empty()) folder.write("dl.ini", c.loader);
        EXPECT_TRUE(boxes.empty()) << c.file;
        display.then([&] {
            ASSERT_TRUE(pump_until([&] { return !boxes.empty(); })) << c.file;
            // rfind with position 0 finds the text only at the start, so 0 means the box begins
            // with the expected message.
            EXPECT_EQ(boxes[0].rfind(c.message, 0), 0u) << boxes[0];
            // The box names the file it is about.
            EXPECT_NE(boxes[0].find(c.loader.empty() ? c.file : "dl.ini"), std::string::npos) << boxes[0];
            EXPECT_EQ(captions[0], "Error") << c.file;
            simcpu::EmuKernel& kernel = window->kernel();
            // The kernel is paused so that the cycle count and download state are read while they
            // are still.
            ASSERT_TRUE(kernel.Pause());
            std::uint64_t told_at = kernel.core().cycleCount;
            // The box comes up only once the cycle count has reached 2^24, that is 16,777,216.
            EXPECT_GE(told_at, kAutoDownloadCycle) << c.file;
            EXPECT_EQ(kernel.core().downloadState, simcpu::DownloadState::kIdle) << c.file;
            kernel.Resume();
            // A further million cycles show the device running on after the error.
            EXPECT_TRUE(hold_after(told_at + 1'000'000)) << c.file << ": the device runs on";
            kernel.Resume();
            exit_simulator();
        });
        EXPECT_EQ(run(), 0) << c.file;
        // Across the whole run exactly one box appears, so the bad file is tried only once.
        EXPECT_EQ(boxes.size(), 1u) << c.file << ": the file is downloaded once";
    }
}

// At 1,000,000 Hz, 1,000 cycles fall due each millisecond, so 10 ms of clock allow 10,000 cycles;
// held at 100,000, the device is ten times ahead when the pacing tick comes due.
TEST_F(TalvaskWindow, PacingHoldsTheDeviceWhileItIsAheadOfItsNominalClock) {
    pace_hz = 1'000'000;
    ASSERT_TRUE(start(demo_arguments()));
    simcpu::EmuKernel& kernel = window->kernel();
    display.then([&] {
        ASSERT_TRUE(hold_after(100'000));  // far ahead of the 10,000 cycles due after 10 ms
        kernel.Resume();
        display.advance(10);  // the pacing tick comes due
    });
    display.then([&] {
        ASSERT_TRUE(kernel.IsSuspended());
        std::uint64_t held_at = kernel.core().cycleCount;
        EXPECT_GT(held_at, 10'000u);
        // Twenty real milliseconds with no change in the count show that pacing, not the test,
        // holds the device.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(kernel.core().cycleCount, held_at) << "the device ran on while ahead of its clock";
        // The device ran unpaced between the steps, so however far it got, move
        // the clock past it: then more cycles are due than it has run, and it goes on.
        display.advance(held_at / 1000 + 10);
    });
    display.then([&] {
        // After the clock moves past the device's count it is no longer held; for example, held at
        // 120,000, the clock moves on 130 ms to 140 ms in all, and 140,000 cycles are then due.
        EXPECT_FALSE(kernel.IsSuspended());
        exit_simulator();
    });
    EXPECT_EQ(run(), 0);
}

// The caption comes from the error's string and the box from the system text; with no system text
// the caption becomes "System Error" with a stock message, and show_failure fills its text with
// "IRom" under an empty caption.
TEST_F(TalvaskWindow, SystemErrorBoxesCarryTheStringAsTheirCaption) {
    kit::res::register_module(&talvask_resources());
    simwin::show_system_error(sim::kModuleFileNameError, "No such file or directory");
    simwin::show_system_error(sim::kCreateWindowError, "");  // the system has no text for it
    simwin::show_failure(sim::sim_failure(sim::kCreateMappingError, "IRom"));
    EXPECT_EQ(captions, (std::vector<std::string>{"GetModuleFile Name Error", "System Error", ""}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"No such file or directory",
                                               "Format Error Message Fail, Maybe the Message String is not big enough",
                                               "Create File Mapping for IRom Error"}));
    EXPECT_EQ(simwin::load_text(28), "SimKernel Fatal Error") << "the caption over the emulation kernel's failure";
}

TEST_F(TalvaskWindow, AStartThatFailsShowsWhyAndEndsWithAnErrorCode) {
    // With no ROM image the start shows the usage text under an empty caption and ends with code
    // 1.
    EXPECT_FALSE(start({"-a:ram.mem"}));  // no ROM image: the usage text
    EXPECT_EQ(start_code, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Please Specify Parameter:", 0), 0u);
    EXPECT_EQ(captions[0], "");
    boxes.clear();
    captions.clear();
    EXPECT_FALSE(start({"-o:missing.bin", "-a:ram.mem"}));
    EXPECT_EQ(start_code, 1);
    EXPECT_EQ(captions, std::vector<std::string>{"Open Bios File Error"});
    boxes.clear();
    captions.clear();
    // A cold boot makes its RAM file at start: where it cannot, the start ends there.
    std::string ram = (folder / "no-such-folder" / "ram.mem").string();
    // "-up" asks for a cold boot, which makes its RAM file at start; inside a folder that does not
    // exist this fails, and the box gives the system's text, then CRLF and the path in angle
    // brackets.
    EXPECT_FALSE(start({"-o:QV4700.BIN", "-up", "-a:" + ram, "-eas:65536"}));
    EXPECT_EQ(start_code, 1);
    EXPECT_EQ(captions, std::vector<std::string>{"Create File Error"});
    EXPECT_EQ(boxes, std::vector<std::string>{"No such file or directory\r\n <" + ram + ">"});
}

// A warm boot with no RAM file shows a Warning box, then boots cold, and that cold boot makes the
// RAM file.
TEST_F(TalvaskWindow, AWarmBootWithoutItsRamFileWarnsAndBootsCold) {
    std::vector<std::string> arguments = demo_arguments();
    arguments.push_back("-Warm");
    ASSERT_TRUE(start(arguments));
    EXPECT_EQ(captions, std::vector<std::string>{"Warning"});
    EXPECT_TRUE(std::filesystem::exists(folder / "ram.mem")) << "the cold boot made its RAM file";
    display.then([&] { exit_simulator(); });
    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace simwin_test
