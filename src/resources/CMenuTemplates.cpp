/*
 * Builds the menu trees and the main accelerator table in memory and hands them out by resource
 * number. Each builder returns a fresh vector; Find and FindAccelerators copy the results into
 * function-local statics on their first call, so every later call returns a pointer to the same
 * object, valid until the program ends. An unknown number gives nullptr. Items and keys carry the
 * numbers from CommandIds.h, so a menu item and its key send the same command.
 */
#include "resources/CMenuTemplates.h"

#include "resources/CommandIds.h"

namespace varnel {

// The menus are tables laid out by hand, one item a line.
// clang-format off

namespace {

// Value-initialised, so its id is 0 and its text empty, which is exactly what IsSeparator tests.
const CMenuItem kSeparator{};

std::vector<CMenuItem> MainMenu()
{
    // Each top-level entry has id 0 and a text, so IsPopup holds for it. The text after a tab only
    // shows a key; the keys actually bound are the ones in MainAccelerators, so changing a
    // shortcut means editing both tables. A doubled ampersand, as in "Generate && Capture", shows
    // one literal ampersand instead of marking a mnemonic.
    return {
        {0, "&File", {
            {cmd::kFileOpen, "&Open\tCtrl+O", {}},
            {cmd::kFileSave, "&Save\tCtrl+S", {}},
            {cmd::kFileSaveAs, "Save &As...", {}},
            kSeparator,
            {cmd::kOpenSetup, "Open Setup", {}},
            {cmd::kSaveSetup, "Save Setup", {}},
            {cmd::kSaveSetupAs, "Save Setup As...", {}},
            kSeparator,
            {cmd::kAppExit, "E&xit", {}},
        }},
        {0, "&Edit", {
            {cmd::kEditCut, "Cu&t\tCtrl+X", {}},
            {cmd::kEditCopy, "&Copy\tCtrl+C", {}},
            {cmd::kEditPaste, "&Paste\tCtrl+V", {}},
            {cmd::kEditDelete, "&Delete\tDel", {}},
            kSeparator,
            {cmd::kEditClear, "Clea&r\tCtrl+R", {}},
            kSeparator,
            {cmd::kSelectAll, "Select &All\tCtrl+A", {}},
            kSeparator,
            {cmd::kFind, "&Find...\tCtrl+F", {}},
            {cmd::kFindNext, "Find &Next\tF9", {}},
            {cmd::kFindPrevious, "Find &Previous\tShift+F9", {}},
        }},
        {0, "&View", {
            {cmd::kViewStatusBar, "&Status Bar", {}},
            kSeparator,
            {cmd::kViewOutput, "&Output", {}},
            {cmd::kViewInput, "&Input", {}},
            kSeparator,
            {cmd::kZoomIn, "Zoom In", {}},
            {cmd::kZoomOut, "Zoom Out", {}},
            {cmd::kZoomToFit, "Zoom to &Fit\tCtrl+0", {}},
        }},
        {0, "&Setup", {
            {cmd::kSetupOutput, "Setup &Output", {}},
            {cmd::kSetupInput, "Setup &Input", {}},
            kSeparator,
            {cmd::kSetupCompare, "&Compare", {}},
        }},
        {0, "&Action", {
            {cmd::kGenerate, "&Generate\tF5", {}},
            {cmd::kGenerateCapture, "Generate && Capture\tF6", {}},
            {cmd::kCapture, "&Capture\tF7", {}},
            kSeparator,
            {cmd::kManualTrigger, "&Manual Trigger\tF8", {}},
            kSeparator,
            {cmd::kCompare, "&Compare\tF2", {}},
            {cmd::kNextDifference, "&Next Difference\tF3", {}},
            {cmd::kPrevDifference, "&Previous Difference\tF4", {}},
            kSeparator,
            {cmd::kSyncScroll, "S&ync Scroll", {}},
            {cmd::kMoveInputToOutput, "Input &to Output <--", {}},
        }},
        {0, "&Help", {
            {cmd::kHelpTopics, "&Help Topics", {}},
            {cmd::kHelpContents, "Help Contents", {}},
            kSeparator,
            {cmd::kAbout, "&About Varnel...", {}},
        }},
    };
}

// One popup in a one-entry vector, as Find promises for popup resources. It sends the same two
// commands as the View menu's Output and Input items.
std::vector<CMenuItem> PanePopup()
{
    return {
        {0, "Pane", {
            {cmd::kViewInput, "&Input", {}},
            {cmd::kViewOutput, "&Output", {}},
        }},
    };
}

// The caption shows as "Gen&Cap". The two items choose whether generation or capture is started
// first.
std::vector<CMenuItem> GenCapPopup()
{
    return {
        {0, "Gen&&Cap", {
            {cmd::kGenerateFirst, "&Generate First", {}},
            {cmd::kCaptureFirst, "&Capture First", {}},
        }},
    };
}

// Keys are written as portable key-sequence text. The plain arrow keys are bound here to their own
// command numbers.
std::vector<CAccelerator> MainAccelerators()
{
    return {
        {"Ctrl+A", cmd::kSelectAll},
        {"Ctrl+O", cmd::kFileOpen},
        {"Ctrl+R", cmd::kEditClear},
        {"Ctrl+S", cmd::kFileSave},
        {"Ctrl+Up", cmd::kZoomIn},
        {"Ctrl+Down", cmd::kZoomOut},
        {"Ctrl+0", cmd::kZoomToFit},
        {"Ctrl+F", cmd::kFind},
        {"F9", cmd::kFindNext},
        {"Shift+F9", cmd::kFindPrevious},
        {"F1", cmd::kHelp},
        {"Shift+F1", cmd::kContextHelp},
        {"F2", cmd::kCompare},
        {"F3", cmd::kNextDifference},
        {"F4", cmd::kPrevDifference},
        {"F5", cmd::kGenerate},
        {"F6", cmd::kGenerateCapture},
        {"F7", cmd::kCapture},
        {"F8", cmd::kManualTrigger},
        {"Right", cmd::kArrowRight},
        {"Left", cmd::kArrowLeft},
        {"Up", cmd::kArrowUp},
        {"Down", cmd::kArrowDown},
    };
}

} // namespace

// clang-format on

const std::vector<CMenuItem>* CMenuTemplates::Find(int id)
{
    // Each table is built once, on the first call; later calls reuse it, so the returned pointers
    // stay valid until exit.
    static const std::vector<CMenuItem> main = MainMenu();
    static const std::vector<CMenuItem> pane = PanePopup();
    static const std::vector<CMenuItem> genCap = GenCapPopup();
    switch (id) {
    case IDR_MAINFRAME:
        return &main;
    case IDR_PANE_POPUP:
        return &pane;
    case IDR_GENCAP_POPUP:
        return &genCap;
    default:
        return nullptr;
    }
}

const std::vector<CAccelerator>* CMenuTemplates::FindAccelerators(int id)
{
    // Only the main window has an accelerator table; any other number gives nullptr.
    static const std::vector<CAccelerator> main = MainAccelerators();
    return id == IDR_MAINFRAME ? &main : nullptr;
}

} // namespace varnel
