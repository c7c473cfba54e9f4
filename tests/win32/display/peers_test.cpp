// The Win32 peers on real windows (needs a display): what they report of the user's input, and
// that they show what the toolkit tells them and nothing of their own accord.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/event_loop.h"
#include "platform/win32/icon.h"
#include "platform/win32/menu.h"
#include "platform/win32/tray.h"
#include "platform/win32/windowing.h"

namespace {

// Stands in for the toolkit's form. It records each report it keeps, and its fields set the
// answers the peer gets back, so a test picks a behaviour by changing a field before it sends the
// message.
struct RecordingForm : platform::FormListener {
  void nativeCloseRequested() override {
    ++closeRequests;
    if (throwOnClose) throw std::runtime_error("close failed");
  }
  // The answer travels back through WM_QUERYENDSESSION: false makes the window return FALSE, which
  // objects to the end of the session.
  bool nativeQueryEndSession() override { return mayEnd; }
  void nativeMoved(platform::Point) override {}
  void nativeTrayCallback(std::uint32_t mouseMessage) override {
    trayMessages.push_back(mouseMessage);
  }
  void nativeTrayRecreated() override { ++trayRecreated; }
  // The key is recorded whatever the answer. True means the form took it, so the menu bar must not
  // act on it; false, the default, leaves it to the menu bar's own letters.
  bool nativeAltKey(char32_t key) override {
    altKeys += key;
    return takesAltKeys;
  }
  void nativeFocusWanted() override { ++focusWanted; }

  std::u32string altKeys;
  bool takesAltKeys = false;
  int focusWanted = 0;
  int closeRequests = 0;
  bool throwOnClose = false;
  bool mayEnd = true;
  std::vector<std::uint32_t> trayMessages;
  int trayRecreated = 0;
};

// One listener serves all the controls a test makes through the fixture, so its counts and lists
// mix the reports of several peers. A test with two controls has to tell them apart by what was
// reported.
struct RecordingControl : platform::ControlListener {
  void nativeClick() override { ++clicks; }
  // Called before the character goes into the field: only digits are let in, but a refused
  // character is still recorded in typed.
  bool nativeCharTyped(char32_t ch) override {
    typed.push_back(ch);
    return ch >= U'0' && ch <= U'9';
  }
  void nativeKeyDown(platform::Key key) override { keys.push_back(key); }
  void nativeTextEdited(const std::string& text) override { edits.push_back(text); }
  void nativeFocusLost(const platform::FocusLoss& loss) override { losses.push_back(loss); }
  // The kept argument is the number of characters that stay outside the selection. The field
  // inserts the returned text, not the clipboard's, so pasteAnswer decides the result.
  std::string nativePaste(const std::string& pasted, int kept) override {
    pastes.emplace_back(pasted, kept);
    return pasteAnswer;
  }
  // The step is 1 for the upper arrow and -1 for the lower one. The press and the release of the
  // mouse button arrive as separate calls.
  void nativeSpinButton(int step, bool pressed) override { spins.push_back({step, pressed}); }

  int clicks = 0;
  std::u32string typed;
  std::vector<platform::Key> keys;
  std::vector<std::string> edits;
  std::vector<platform::FocusLoss> losses;
  std::vector<std::pair<std::string, int>> pastes;
  std::string pasteAnswer;
  std::vector<std::pair<int, bool>> spins;
};

struct RecordingMenu : platform::MenuListener {
  void nativeItemChosen(int id) override { chosen.push_back(id); }
  std::vector<int> chosen;
};

// Gives each test a fresh, still hidden form with its listeners. Tests reach the form through its
// peer or directly through its window handle, which lets them send the messages a user or the
// system would cause.
class Win32PeersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::FormSpec description;
    description.name = "Form1";
    description.caption = "CorvaneSoft - Tavorix 1.0";
    description.position = {352, 202};
    description.clientWidth = 224;
    description.clientHeight = 273;
    // The title tests start from this value: writing "Tavorix" once more has to count as no
    // change.
    windowing.setApplicationTitle("Tavorix");
    form = windowing.createForm(description, formListener);
    window = static_cast<HWND>(form->handle());
  }

  // The caller owns the returned peer and must keep it for as long as the control is needed. With
  // no parent given, the control lies directly on the form.
  std::unique_ptr<platform::ControlPeer> control(platform::ControlKind kind,
                                                 platform::ControlPeer* parent = nullptr) {
    platform::ControlSpec description;
    description.kind = kind;
    description.name = "control";
    description.bounds = {8, 8, 60, 22};
    // A spin field's text is its content, so it starts empty. The others get a caption whose
    // mnemonic is F, which the Alt key tests use as a bait that must not be pressed.
    description.text = kind == platform::ControlKind::SpinEdit ? "" : "&Free";
    return windowing.createControl(*form, parent, description, controlListener);
  }

  // The form's tray icon, reporting through callback message 0x0464.
  platform::TrayIconRecord trayRecord() const {
    platform::TrayIconRecord record;
    record.cbSize = sizeof record;
    record.hWnd = window;
    record.uID = 1;
    // Only the callback message is marked as valid; the record carries no picture and no tip,
    // which is enough for the tests about messages and sending.
    record.uFlags = platform::kTrayFlagMessage;
    record.uCallbackMessage = 0x0464;
    return record;
  }

  win32::Win32EventLoop loop;
  win32::Win32Windowing windowing;
  RecordingForm formListener;
  RecordingControl controlListener;
  // Members are destroyed in reverse order, so the form goes first, while the listeners, the
  // windowing and the loop it was made with still exist. A member the form depends on must be
  // declared above it.
  std::unique_ptr<platform::FormPeer> form;
  // A copy of the form's handle, not an owner: it is valid only as long as form holds its peer.
  HWND window = nullptr;
};

// Fields not set here keep their defaults; tests add children, marks or a picture to the returned
// copy.
platform::MenuItemSpec item(int id, const std::string& caption) {
  platform::MenuItemSpec description;
  description.id = id;
  description.caption = caption;
  return description;
}

// Reads at most 63 characters, since the buffer of 64 includes the terminator. Longer texts come
// back cut, so expected strings must stay shorter than that.
std::string textOf(HWND window) {
  wchar_t text[64] = {};
  GetWindowTextW(window, text, 64);
  std::string narrow;
  // The cast keeps just the low byte, which is right for ASCII texts alone.
  for (const wchar_t* c = text; *c != 0; ++c) narrow += static_cast<char>(*c);
  return narrow;
}

// The form's tooltip window: a pop-up of the tooltip class that the form owns.
HWND tooltipOf(HWND form) {
  // The callback handed to the system cannot capture anything, so the owner to look for and the
  // window found travel in this struct through the LPARAM.
  struct Search {
    HWND owner;
    HWND found = nullptr;
  } search{form};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND candidate, LPARAM context) -> BOOL {
        auto* wanted = reinterpret_cast<Search*>(context);
        wchar_t name[64] = {};
        GetClassNameW(candidate, name, 64);
        // The comparison gives 0 for equal names, so a non-zero result means another class. TRUE
        // goes on to the next window, FALSE ends the search at the first match.
        if (GetWindow(candidate, GW_OWNER) != wanted->owner || lstrcmpiW(name, TOOLTIPS_CLASSW))
          return TRUE;
        wanted->found = candidate;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  // Stays null when no window matches, so callers check it before they ask it for hints.
  return search.found;
}

// The hint the tooltip shows over a tool window, or "(none)".
std::string hintOver(HWND tooltip, HWND tool) {
  wchar_t text[80] = {};
  TTTOOLINFOW info = {};
  // The size of the structure's first version, without the fields added later: the older common
  // controls library refuses the larger size, while the newer one takes both.
  info.cbSize = TTTOOLINFOW_V1_SIZE;
  // A tool is found by the pair of hwnd and uId. The lookup therefore succeeds only if the tool
  // was registered under its direct parent: the form for a spin field, but the field itself for
  // the arrows inside it.
  info.hwnd = GetParent(tool);
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  info.lpszText = text;
  // A result of zero means the tooltip knows no such tool, which keeps "not registered" apart from
  // an empty hint.
  if (!SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info))) return "(none)";
  SendMessageW(tooltip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&info));
  std::string narrow;
  for (const wchar_t* c = text; *c != 0; ++c) narrow += static_cast<char>(*c);
  return narrow;
}

TEST_F(Win32PeersTest, TheFormIsMadeHiddenWithItsClientAreaBelowTheMenuBar) {
  RecordingMenu menuListener;
  platform::MenuItemSpec plus = item(1, "&Plus");
  plus.children.push_back(item(2, "&AutoLaunch"));
  // The peer has to be kept in a variable even though the test never uses it, because the bar
  // leaves the window when its peer is destroyed.
  auto menuBar =
      windowing.createMenuBar(*form, {plus, item(3, "&Disable"), item(4, "&Exit")}, menuListener);
  EXPECT_FALSE(IsWindowVisible(window));
  RECT client;
  GetClientRect(window, &client);
  // The client area still measures the 224 by 273 asked for in SetUp although a menu bar was
  // added, so the bar's height must come on top of it and not out of it.
  EXPECT_EQ(client.right, 224);
  EXPECT_EQ(client.bottom, 273);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0);
  // Neither a maximise box nor a sizing frame: the user can minimise the form but not change its
  // size.
  EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
  form->setVisible(true);
  EXPECT_TRUE(IsWindowVisible(window));
  form->setVisible(false);
  EXPECT_FALSE(IsWindowVisible(window));
}

// The taskbar button belongs to the application window: the form's owner, unowned itself and no
// tool window, so the system gives it the button while it is visible.
TEST_F(Win32PeersTest, TheApplicationWindowOwnsTheFormAndShowsWhileItDoes) {
  HWND application = GetWindow(window, GW_OWNER);
  ASSERT_NE(application, nullptr);
  wchar_t name[64] = {};
  GetClassNameW(application, name, 64);
  EXPECT_STREQ(name, L"TavorixApplication");
  EXPECT_EQ(GetWindow(application, GW_OWNER), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  RECT frame{};
  GetWindowRect(application, &frame);
  // With no width and no height the application window can be visible, as the taskbar button
  // needs, without anything of it appearing on the screen.
  EXPECT_EQ(frame.right - frame.left, 0);
  EXPECT_EQ(frame.bottom - frame.top, 0);
  EXPECT_EQ(textOf(application), "Tavorix");
  windowing.setApplicationTitle("Optimizing...");
  EXPECT_EQ(textOf(application), "Optimizing...");
  // The application title and the form's caption are separate texts, so changing the first leaves
  // the second alone.
  EXPECT_EQ(textOf(window), "CorvaneSoft - Tavorix 1.0");

  EXPECT_FALSE(IsWindowVisible(application));
  form->setVisible(true);
  EXPECT_TRUE(IsWindowVisible(application));
  // Showing both windows must leave the form active, not its owner.
  EXPECT_EQ(GetActiveWindow(), window);
  form->setVisible(false);
  EXPECT_FALSE(IsWindowVisible(application));
  EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(Win32PeersTest, TheTitleIsWrittenOnlyWhenItChanges) {
  HWND application = GetWindow(window, GW_OWNER);
  ASSERT_NE(application, nullptr);
  int writes = 0;
  // Sits in front of the window's own procedure and counts each WM_SETTEXT, then passes everything
  // on unchanged. The address of the counter comes in as the reference data.
  const SUBCLASSPROC counter = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR count) -> LRESULT {
    if (message == WM_SETTEXT) ++*reinterpret_cast<int*>(count);
    return DefSubclassProc(hwnd, message, wParam, lParam);
  };
  SetWindowSubclass(application, counter, 1, reinterpret_cast<DWORD_PTR>(&writes));
  // SetUp already set this title, so the write is skipped and the count stays 0. Of the two equal
  // calls below only the first gets through, which makes it 1.
  windowing.setApplicationTitle("Tavorix");
  EXPECT_EQ(writes, 0);
  windowing.setApplicationTitle("Optimizing...");
  windowing.setApplicationTitle("Optimizing...");
  EXPECT_EQ(writes, 1);
  // The subclass holds the address of the local counter, so it has to go before the test returns;
  // the application window can still receive texts after that.
  RemoveWindowSubclass(application, counter, 1);
}

TEST_F(Win32PeersTest, MinimisingTheFormMinimisesTheApplicationAndRestoringBringsTheFormBack) {
  HWND application = GetWindow(window, GW_OWNER);
  ASSERT_NE(application, nullptr);
  form->setVisible(true);
  // The command goes to the form, yet it is the application window that becomes iconic. The form
  // is merely hidden, so it is not iconic itself.
  SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(application));
  EXPECT_TRUE(IsWindowVisible(application));  // the taskbar button stays
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(IsIconic(window));
  // The taskbar button's restore.
  SendMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(application));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetActiveWindow(), window);  // the application window passes the activation on

  // Shown from the tray while minimised: restored.
  SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  form->setVisible(true);
  EXPECT_FALSE(IsIconic(application));
  EXPECT_TRUE(IsWindowVisible(window));

  // Hidden from the tray while minimised, then shown again: restored, button and all.
  SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  // Hiding must also take away the minimised application window, otherwise the taskbar button
  // would remain for a form that is hidden.
  form->setVisible(false);
  EXPECT_FALSE(IsWindowVisible(application));
  form->setVisible(true);
  EXPECT_FALSE(IsIconic(application));
  EXPECT_TRUE(IsWindowVisible(application));
  EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(Win32PeersTest, TheApplicationWindowPassesActivationAndCloseToTheForm) {
  HWND application = GetWindow(window, GW_OWNER);
  ASSERT_NE(application, nullptr);
  form->setVisible(true);
  // The application window has nothing to show, so activation must not stay with it.
  SetActiveWindow(application);
  EXPECT_EQ(GetActiveWindow(), window);
  // Closing from the taskbar button reaches the application window. The form's listener gets the
  // request, and as it only counts, both windows live on.
  SendMessageW(application, WM_CLOSE, 0, 0);
  EXPECT_EQ(formListener.closeRequests, 1);
  EXPECT_TRUE(IsWindow(application));
}

TEST_F(Win32PeersTest, CloseAndTheEndOfSessionAreTheToolkitsToDecide) {
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(formListener.closeRequests, 1);
  EXPECT_TRUE(IsWindow(window));  // nothing closes by itself
  formListener.mayEnd = false;
  EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
  formListener.mayEnd = true;
  EXPECT_NE(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
}

TEST_F(Win32PeersTest, AnErrorInAHandlerLeavesTheEventLoop) {
  formListener.throwOnClose = true;
  // Posted and not sent, so that the handler runs inside loop.run(). The error thrown by the
  // listener has to come out of run() to its caller instead of being lost in the window procedure.
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_THROW(loop.run(), std::runtime_error);
}

TEST_F(Win32PeersTest, TheTrayCallbackCarriesTheMouseMessageAndANewTaskbarIsReported) {
  platform::TrayIconRecord record = trayRecord();
  win32::Win32Tray tray;
  tray.notify(platform::TrayOp::Add, record);
  SendMessageW(window, 0x0464, 1, WM_LBUTTONDOWN);
  SendMessageW(window, 0x0464, 1, WM_RBUTTONDOWN);
  EXPECT_EQ(
      formListener.trayMessages,
      (std::vector<std::uint32_t>{platform::kTrayLeftButtonDown, platform::kTrayRightButtonDown}));
  SendMessageW(window, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_EQ(formListener.trayRecreated, 1);
  tray.notify(platform::TrayOp::Delete, record);
}

TEST_F(Win32PeersTest, AfterANewTaskbarAChangeThatChangesNothingReachesTheShellAgain) {
  platform::TrayIconRecord record = trayRecord();
  win32::Win32Tray tray;
  std::vector<std::uint32_t> sent;
  tray.area().onSent = [&sent](platform::TrayOp, const platform::TrayIconRecord& passed) {
    sent.push_back(passed.uFlags);
  };
  ASSERT_TRUE(tray.notify(platform::TrayOp::Add, record));
  tray.notify(platform::TrayOp::Modify, record);
  EXPECT_EQ(sent, (std::vector<std::uint32_t>{platform::kTrayFlagMessage}));
  // The new notification area may not hold the icon: the shell answers the change itself.
  SendMessageW(window, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  tray.notify(platform::TrayOp::Modify, record);
  EXPECT_EQ(sent,
            (std::vector<std::uint32_t>{platform::kTrayFlagMessage, platform::kTrayFlagMessage}));
  tray.area().onSent = nullptr;
  tray.notify(platform::TrayOp::Delete, record);
}

TEST_F(Win32PeersTest, ASpinFieldAsksBeforeEachCharacterAndReportsOnlyTheUsersEdits) {
  auto spin = control(platform::ControlKind::SpinEdit);
  HWND edit = static_cast<HWND>(spin->handle());
  // The letter is asked about and refused, the digit is asked about and let in: typed holds "a5",
  // the field "5", and there is one edit.
  SendMessageW(edit, WM_CHAR, L'a', 0);
  SendMessageW(edit, WM_CHAR, L'5', 0);
  EXPECT_EQ(controlListener.typed, U"a5");
  EXPECT_EQ(textOf(edit), "5");
  EXPECT_EQ(controlListener.edits, (std::vector<std::string>{"5"}));
  spin->setText("17");
  EXPECT_EQ(textOf(edit), "17");
  EXPECT_EQ(controlListener.edits.size(), 1u);  // the toolkit's own write is not an edit
  // A character beyond 16 bits is asked about once, whole.
  SendMessageW(edit, WM_CHAR, 0xD83D, 0);
  SendMessageW(edit, WM_CHAR, 0xDE00, 0);
  // The two halves sent above combine as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The listener
  // refuses it because it is no digit, so the field keeps "17" and holds no stray half.
  EXPECT_EQ(controlListener.typed.back(), U'\U0001F600');
  EXPECT_EQ(textOf(edit), "17");
}

TEST_F(Win32PeersTest, ASpinFieldReportsItsKeysAndArrowsWithoutStepping) {
  auto spin = control(platform::ControlKind::SpinEdit);
  spin->setText("10");
  HWND edit = static_cast<HWND>(spin->handle());
  SendMessageW(edit, WM_KEYDOWN, VK_UP, 0);
  SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  // Messages sent directly skip TranslateMessage, so the character that normally follows the Enter
  // key has to be sent by hand.
  SendMessageW(edit, WM_CHAR, L'\r', 0);
  EXPECT_EQ(
      controlListener.keys,
      (std::vector<platform::Key>{platform::Key::Up, platform::Key::Down, platform::Key::Enter}));
  EXPECT_TRUE(controlListener.typed.empty());  // Enter is a key, not a character
  // The arrows are a child window of the edit field itself, not a sibling on the form.
  HWND arrows = GetWindow(edit, GW_CHILD);
  ASSERT_NE(arrows, nullptr);
  RECT area;
  GetClientRect(arrows, &area);
  // One pixel below the top edge lies in the upper arrow; one pixel above the bottom edge, used
  // next, lies in the lower one.
  SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 1));
  SendMessageW(arrows, WM_LBUTTONUP, 0, MAKELPARAM(2, 1));
  SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, area.bottom - 1));
  SendMessageW(arrows, WM_LBUTTONUP, 0, MAKELPARAM(2, area.bottom - 1));
  EXPECT_EQ(controlListener.spins,
            (std::vector<std::pair<int, bool>>{{1, true}, {1, false}, {-1, true}, {-1, false}}));
  EXPECT_EQ(textOf(edit), "10");  // stepping is the toolkit's
}

TEST_F(Win32PeersTest, ASpinFieldsHintShowsOverItsArrowsToo) {
  platform::ControlSpec description;
  description.kind = platform::ControlKind::SpinEdit;
  description.name = "RAM1";
  description.bounds = {150, 34, 40, 22};
  description.hint = "Memory alarm Level";
  description.showHint = true;
  auto spin = windowing.createControl(*form, nullptr, description, controlListener);
  HWND edit = static_cast<HWND>(spin->handle());
  HWND arrows = GetWindow(edit, GW_CHILD);
  ASSERT_NE(arrows, nullptr);
  HWND tooltip = tooltipOf(window);
  ASSERT_NE(tooltip, nullptr);
  // The arrows are a window of their own, so a hint registered for the field alone would not show
  // over them. Each of the two is looked up separately.
  EXPECT_EQ(hintOver(tooltip, edit), "Memory alarm Level");
  EXPECT_EQ(hintOver(tooltip, arrows), "Memory alarm Level");
}

TEST_F(Win32PeersTest, ALabelThatSizesItselfFollowsItsTextAndAFixedOneKeepsItsSize) {
  const auto size = [](HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  };
  platform::ControlSpec description;
  description.kind = platform::ControlKind::Label;
  description.name = "Label2";
  description.bounds = {5, 8, 20, 13};
  description.text = "Free Physical Memory:";
  description.autoSize = true;
  auto grown = windowing.createControl(*form, nullptr, description, controlListener);
  // The text needs more than the 20 pixels given in the bounds, so a label that sizes itself is
  // already wider when it is made.
  const LONG first = size(static_cast<HWND>(grown->handle())).cx;
  EXPECT_GT(first, 20);
  grown->setText("Free Physical Memory: 12 345 / 24 102 Mo");
  EXPECT_GT(size(static_cast<HWND>(grown->handle())).cx, first);

  description.name = "Label4";
  // The bounds and the text are as before, so autoSize alone explains why this label stays 20 by
  // 13 even with the longer text.
  description.autoSize = false;
  auto fixed = windowing.createControl(*form, nullptr, description, controlListener);
  fixed->setText("Free Physical Memory: 12 345 / 24 102 Mo");
  EXPECT_EQ(size(static_cast<HWND>(fixed->handle())).cx, 20);
  EXPECT_EQ(size(static_cast<HWND>(fixed->handle())).cy, 13);
}

// "Mo   every                 sec" with the Interval field in its gap: whichever is made first,
// the field shows over the label, on the form and on a panel alike.
TEST_F(Win32PeersTest, AControlThatTakesTheFocusLiesOverALabelItOverlaps) {
  struct Case {
    const char* what;
    platform::ControlKind kind;
    bool labelFirst;
    bool onPanel;
  };
  using platform::ControlKind;
  const Case cases[] = {
      {"a field made after the label, on a panel", ControlKind::SpinEdit, true, true},
      {"a field made before the label, on a panel", ControlKind::SpinEdit, false, true},
      {"a field made after the label, on the form", ControlKind::SpinEdit, true, false},
      {"a button made after the label", ControlKind::Button, true, true},
      {"a check box made after the label", ControlKind::CheckBox, true, false},
  };
  platform::ControlSpec panelSpec;
  panelSpec.kind = ControlKind::Panel;
  panelSpec.name = "Panel1";
  panelSpec.bounds = {0, 0, 180, 40};
  auto panel = windowing.createControl(*form, nullptr, panelSpec, controlListener);
  // The peers made in a round are destroyed at its end, so no earlier label or field lies under
  // the point tested in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ControlPeer* parent = c.onPanel ? panel.get() : nullptr;
    platform::ControlSpec label;
    label.kind = ControlKind::Label;
    label.name = "Label4";
    label.bounds = {2, 10, 118, 13};
    label.text = "Mo   every                 sec";
    platform::ControlSpec field;
    field.kind = c.kind;
    field.name = "Interval";
    field.bounds = {40, 6, 40, 22};
    auto first =
        windowing.createControl(*form, parent, c.labelFirst ? label : field, controlListener);
    auto second =
        windowing.createControl(*form, parent, c.labelFirst ? field : label, controlListener);
    // Whichever order was used, this is the control that takes the focus, never the label.
    platform::ControlPeer& made = c.labelFirst ? *second : *first;
    HWND holder = c.onPanel ? static_cast<HWND>(panel->handle()) : window;
    // The point lies in both: the label covers x 2 to 120 and y 10 to 23, the field x 40 to 80 and
    // y 6 to 28. The call returns the topmost child there. On the form the panel covers the point
    // too, so the control must lie above that as well.
    const HWND top = ChildWindowFromPointEx(holder, POINT{60, 16}, CWP_SKIPINVISIBLE);
    EXPECT_EQ(top, static_cast<HWND>(made.handle()));
  }
}

TEST_F(Win32PeersTest, ACheckBoxShowsTheStateItIsToldAndReportsClicks) {
  auto box = control(platform::ControlKind::CheckBox);
  HWND button = static_cast<HWND>(box->handle());
  // Sends only the notification, as the button does after a click. The box must not tick itself:
  // the mark stays off until the toolkit calls setChecked, and that call in turn reports no click.
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(controlListener.clicks, 1);
  EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  box->setChecked(true);
  EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(controlListener.clicks, 1);
}

// WM_SYSCHAR as TranslateMessage makes it of Alt and a letter: bit 29 of the key data.
constexpr LPARAM kAltDown = LPARAM{1} << 29;

// Keyboard messages go to the window with the focus, so the key is sent there, and to the form
// only when this thread has no focused window.
void sendAltKey(HWND form, wchar_t key) {
  HWND focus = GetFocus();
  SendMessageW(focus != nullptr ? focus : form, WM_SYSCHAR, key, kAltDown);
}

// Runs what the menu posted once it closed.
void drainMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

TEST_F(Win32PeersTest, AltAndAKeyAnywhereInTheWindowGoToTheFormAndPressNothingHere) {
  RecordingMenu menuListener;
  auto bar = windowing.createMenuBar(*form, {item(3, "&Disable")}, menuListener);
  auto panel = control(platform::ControlKind::Panel);
  auto onPanel = control(platform::ControlKind::CheckBox, panel.get());  // "&Free"
  auto spin = control(platform::ControlKind::SpinEdit);
  form->setVisible(true);
  // The form claims every Alt key, so neither the box with the mnemonic F nor the menu item with D
  // may react.
  formListener.takesAltKeys = true;
  SetFocus(static_cast<HWND>(spin->handle()));
  sendAltKey(window, L'f');
  SetFocus(static_cast<HWND>(onPanel->handle()));
  sendAltKey(window, L'F');
  SetFocus(window);
  sendAltKey(window, L'd');  // taken by the form: the menu bar's item is not chosen
  drainMessages();
  // Without Alt it is no mnemonic.
  SendMessageW(window, WM_SYSCHAR, L'x', 0);
  // The letters arrive in the case they were sent in, from the field, from a control on a panel
  // and from the form itself. The x is absent because its key data lacks the Alt bit.
  EXPECT_EQ(formListener.altKeys, U"fFd");
  EXPECT_EQ(controlListener.clicks, 0);
  EXPECT_EQ(SendMessageW(static_cast<HWND>(onPanel->handle()), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(menuListener.chosen.empty());
  EXPECT_EQ(controlListener.typed, U"");  // the spin field saw no character
}

TEST_F(Win32PeersTest, TabIsReportedAndTheFocusMovesOnlyWhenTheToolkitSaysSo) {
  auto spin = control(platform::ControlKind::SpinEdit);
  auto button = control(platform::ControlKind::Button);
  form->setVisible(true);
  EXPECT_GE(formListener.focusWanted, 1);  // shown with no control focused
  HWND edit = static_cast<HWND>(spin->handle());
  SetFocus(edit);
  SendMessageW(edit, WM_KEYDOWN, VK_TAB, 0);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // The high bit marks a key as down in this thread's keyboard state. The peer then takes the next
  // Tab for BackTab; the bit is cleared afterwards so that Shift does not stay down for later
  // messages.
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(edit, WM_KEYDOWN, VK_TAB, 0);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(controlListener.keys,
            (std::vector<platform::Key>{platform::Key::Tab, platform::Key::BackTab}));
  // Both keys were reported but neither moved the focus; only setFocus below does.
  EXPECT_EQ(GetFocus(), edit);
  button->setFocus();
  EXPECT_EQ(GetFocus(), static_cast<HWND>(button->handle()));
}

TEST_F(Win32PeersTest, ALostFocusSaysWhetherItWentToAControlOfTheFormOrAnotherWindow) {
  auto spin = control(platform::ControlKind::SpinEdit);
  auto button = control(platform::ControlKind::Button);
  form->setVisible(true);
  HWND edit = static_cast<HWND>(spin->handle());
  SetFocus(edit);
  SetFocus(static_cast<HWND>(button->handle()));
  ASSERT_EQ(controlListener.losses.size(), 1u);
  EXPECT_EQ(controlListener.losses[0].cause, platform::FocusCause::Moved);
  EXPECT_EQ(controlListener.losses[0].to, button->handle());
  // Another top-level window takes it, as a message box does.
  SetFocus(edit);
  // A pop-up owned by the form, not a child of it, so the focus leaves the form for another
  // top-level window.
  HWND other = CreateWindowExW(0, L"BUTTON", L"OK", WS_POPUP | WS_VISIBLE, 0, 0, 40, 20, window,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  SetFocus(other);
  DestroyWindow(other);
  // Putting the focus back on the field took it from the button, which shares this listener, so
  // the exact number of losses is left open and the last one is examined.
  ASSERT_GE(controlListener.losses.size(), 2u);
  EXPECT_EQ(controlListener.losses.back().cause, platform::FocusCause::Deactivated);
  EXPECT_EQ(controlListener.losses.back().to, nullptr);
}

TEST_F(Win32PeersTest, APasteInsertsWhatTheToolkitAnswersInPlaceOfTheSelection) {
  auto spin = control(platform::ControlKind::SpinEdit);
  spin->setText("123");
  HWND edit = static_cast<HWND>(spin->handle());
  // Only one window at a time can have the clipboard open, so the test stops here if it is taken.
  // From here on, whatever the user had copied is replaced.
  ASSERT_TRUE(OpenClipboard(window));
  EmptyClipboard();
  const wchar_t clip[] = L"56789";
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof clip);
  std::memcpy(GlobalLock(memory), clip, sizeof clip);
  GlobalUnlock(memory);
  // On success the memory belongs to the system, so it must not be freed here. The copy made above
  // includes the terminator, which this format needs.
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  // Unlike the clipboard's text, so the final "143" can come only from the answer: "1" and "3"
  // stay and "4" replaces the selected "2".
  controlListener.pasteAnswer = "4";
  SendMessageW(edit, EM_SETSEL, 1, 2);  // "2" selected: two characters stay
  SendMessageW(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(controlListener.pastes, (std::vector<std::pair<std::string, int>>{{"56789", 2}}));
  EXPECT_EQ(textOf(edit), "143");
}

TEST_F(Win32PeersTest, TheMenuBarsLettersStillChooseItsItems) {
  RecordingMenu menuListener;
  platform::MenuItemSpec plus = item(1, "&Plus");
  plus.children.push_back(item(2, "&AutoLaunch"));
  auto bar =
      windowing.createMenuBar(*form, {plus, item(3, "&Disable"), item(4, "&Exit")}, menuListener);
  auto box = control(platform::ControlKind::CheckBox);  // "&Free"
  form->setVisible(true);
  SetFocus(static_cast<HWND>(box->handle()));
  // The form's listener declines Alt keys by default, so the letter goes on to the menu bar. The
  // choice is posted when the menu closes, hence the messages are run before the next key.
  sendAltKey(window, L'd');
  drainMessages();
  sendAltKey(window, L'e');
  drainMessages();
  EXPECT_EQ(menuListener.chosen, (std::vector<int>{3, 4}));
  EXPECT_EQ(controlListener.clicks, 0);
}

TEST_F(Win32PeersTest, ControlsOnAPanelReportThroughIt) {
  auto panel = control(platform::ControlKind::Panel);
  auto button = control(platform::ControlKind::Button, panel.get());
  HWND buttonWindow = static_cast<HWND>(button->handle());
  EXPECT_EQ(GetParent(buttonWindow), static_cast<HWND>(panel->handle()));
  // The button notifies its parent, which is the panel and not the form, so the click is counted
  // only if the panel passes it on.
  SendMessageW(buttonWindow, BM_CLICK, 0, 0);
  EXPECT_EQ(controlListener.clicks, 1);
  button->setEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(buttonWindow));
}

TEST_F(Win32PeersTest, MenuItemsShowTheirMarksGreyingAndDefault) {
  RecordingMenu menuListener;
  platform::MenuItemSpec optimise = item(5, "&Optimize");
  optimise.isDefault = true;
  optimise.pictures = {platform::Image{16, 16, std::vector<std::uint32_t>(256, 0xFF00FF00)}};
  auto bar =
      windowing.createMenuBar(*form, {item(1, "&Maximize"), item(2, "-"), optimise}, menuListener);
  HMENU menu = GetMenu(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 5u);
  platform::MenuItemSpec maximise = item(1, "&Maximize");
  maximise.checked = true;
  maximise.enabled = false;
  bar->updateItem(maximise);
  const UINT state = GetMenuState(menu, 1, MF_BYCOMMAND);
  EXPECT_NE(state & MF_CHECKED, 0u);
  EXPECT_NE(state & MF_GRAYED, 0u);
  optimise.isDefault = false;
  bar->updateItem(optimise);
  EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), static_cast<UINT>(-1));
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(5, 0), 0);
  EXPECT_EQ(menuListener.chosen, (std::vector<int>{5}));
  // The bar goes with its peer; the window stays.
  bar.reset();
  EXPECT_EQ(GetMenu(window), nullptr);
  EXPECT_TRUE(IsWindow(window));
}

// A menu's picture column of a side, painted red, in a memory canvas to draw items' pictures on.
class RedColumn {
 public:
  explicit RedColumn(int side) : side_(side) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    canvas_.reset(CreateCompatibleBitmap(screen, side, side));
    ReleaseDC(nullptr, screen);
    before_ = SelectObject(dc_, canvas_.get());
    RECT area = {0, 0, side, side};
    win32::UniqueBrush red(CreateSolidBrush(RGB(255, 0, 0)));
    FillRect(dc_, &area, red.get());
  }
  ~RedColumn() {
    SelectObject(dc_, before_);
    DeleteDC(dc_);
  }
  RedColumn(const RedColumn&) = delete;
  RedColumn& operator=(const RedColumn&) = delete;

  // WM_DRAWITEM's description of the item's picture in the whole column.
  DRAWITEMSTRUCT drawItem(UINT id, ULONG_PTR itemData) const {
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_MENU;
    draw.itemID = id;
    draw.hDC = dc_;
    draw.rcItem = {0, 0, side_, side_};
    draw.itemData = itemData;
    return draw;
  }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  int side_;
  HDC dc_ = nullptr;
  win32::UniqueBitmap canvas_;
  HGDIOBJ before_ = nullptr;
};

TEST_F(Win32PeersTest, AMenuPictureIsDrawnWithItsTransparentCorners) {
  RecordingMenu menuListener;
  platform::MenuItemSpec optimise = item(5, "&Optimize");
  optimise.pictures = {platform::Image{16, 16, std::vector<std::uint32_t>(256, 0xFF00FF00)}};
  optimise.pictures[0].pixels[0] = 0;  // a transparent corner
  auto popup =
      windowing.createPopupMenu({item(1, "Optimize at alarm level"), optimise}, menuListener);
  HMENU menu = static_cast<win32::Win32Menu&>(*popup).menu();
  // Every item of a menu with pictures takes part in the picture column; only one has a picture.
  std::vector<ULONG_PTR> pictures;
  for (UINT id : {1u, 5u}) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoW(menu, id, FALSE, &info));
    EXPECT_EQ(info.hbmpItem, HBMMENU_CALLBACK);
    pictures.push_back(info.dwItemData);
  }
  EXPECT_EQ(pictures[0], 0u);
  ASSERT_NE(pictures[1], 0u);

  MEASUREITEMSTRUCT measure = {};
  measure.CtlType = ODT_MENU;
  measure.itemID = 1;
  EXPECT_EQ(SendMessageW(window, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)), TRUE);
  EXPECT_EQ(measure.itemWidth, 16u);

  // Drawn on a red menu, the corner stays red and the rest is the picture's green.
  RedColumn column(16);
  DRAWITEMSTRUCT draw = column.drawItem(5, pictures[1]);
  EXPECT_EQ(SendMessageW(window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)), TRUE);
  EXPECT_EQ(column.at(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(column.at(8, 8), RGB(0, 255, 0));
}

// The picture column takes the small-icon size of the owner's dpi, and the picture drawn there
// is the one drawn for that side, at its own size: where none was drawn for the side, the largest
// below it, centred.
struct PictureAtDpiCase {
  int dpi;
  int column;  // the column's side
  int drawn;   // the side of the picture shown in it
};

void PrintTo(const PictureAtDpiCase& c, std::ostream* out) {
  *out << c.dpi << " dpi";
}

class MenuPictureAtDpi : public Win32PeersTest,
                         public ::testing::WithParamInterface<PictureAtDpiCase> {};

TEST_P(MenuPictureAtDpi, TheColumnTakesTheSmallIconSizeAndThePictureDrawnForIt) {
  const auto [dpi, column, drawnSide] = GetParam();
  RecordingMenu menuListener;
  // Each side in a colour of its own, so that the pixels tell which was drawn.
  const std::vector<std::pair<int, COLORREF>> sides{
      {16, RGB(0, 255, 0)}, {24, RGB(0, 0, 255)}, {32, RGB(255, 255, 0)}};
  platform::MenuItemSpec optimise = item(5, "&Optimize");
  for (const auto& [side, colour] : sides) {
    const std::uint32_t argb =
        0xFF000000u | GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
    optimise.pictures.push_back(platform::Image{
        side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side, argb)});
  }
  auto popup = windowing.createPopupMenu({optimise}, menuListener);
  HMENU menu = static_cast<win32::Win32Menu&>(*popup).menu();
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfoW(menu, 5, FALSE, &info));

  MEASUREITEMSTRUCT measure = {};
  measure.CtlType = ODT_MENU;
  measure.itemID = 5;
  measure.itemData = info.dwItemData;
  ASSERT_TRUE(win32::menuPicture(WM_MEASUREITEM, reinterpret_cast<LPARAM>(&measure), dpi));
  EXPECT_EQ(measure.itemWidth, static_cast<UINT>(column));
  EXPECT_EQ(measure.itemHeight, static_cast<UINT>(column));

  RedColumn canvas(column);
  DRAWITEMSTRUCT draw = canvas.drawItem(5, info.dwItemData);
  ASSERT_TRUE(win32::menuPicture(WM_DRAWITEM, reinterpret_cast<LPARAM>(&draw), dpi));
  COLORREF wanted = 0;
  for (const auto& [side, colour] : sides) {
    if (side == drawnSide) wanted = colour;
  }
  const int margin = (column - drawnSide) / 2;
  int painted = 0;
  for (int y = 0; y < column; ++y) {
    for (int x = 0; x < column; ++x) {
      const bool inPicture =
          x >= margin && x < margin + drawnSide && y >= margin && y < margin + drawnSide;
      const COLORREF pixel = canvas.at(x, y);
      EXPECT_EQ(pixel, inPicture ? wanted : RGB(255, 0, 0)) << x << "," << y;
      if (pixel == wanted) ++painted;
    }
  }
  EXPECT_EQ(painted, drawnSide * drawnSide);
}

INSTANTIATE_TEST_SUITE_P(Dpis, MenuPictureAtDpi,
                         ::testing::Values(PictureAtDpiCase{96, 16, 16},
                                           PictureAtDpiCase{144, 24, 24},
                                           PictureAtDpiCase{192, 32, 32},
                                           PictureAtDpiCase{120, 20, 16},
                                           PictureAtDpiCase{240, 40, 32}),
                         [](const auto& info) { return "Dpi" + std::to_string(info.param.dpi); });

TEST_F(Win32PeersTest, ATimerTicksOnTheLoopUntilStopped) {
  int ticks = 0;
  // Declared before it is assigned because the callback refers to it. That works since ticks
  // arrive only while the loop runs, after the assignment.
  std::unique_ptr<platform::TimerPeer> timer;
  timer = loop.createTimer([&] {
    if (++ticks == 3) {
      // The timer is stopped from within its own tick, so the callback must be allowed to do that.
      // The loop ends after the third tick, and run() returns with the count at 3.
      timer->stop();
      loop.quit();
    }
  });
  ASSERT_TRUE(timer->start(10));
  loop.run();
  EXPECT_EQ(ticks, 3);
}

}  // namespace
