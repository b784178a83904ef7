#pragma once

// Command identifiers. Menus, accelerators, the action bar and context menus
// all emit these numbers, and the command router hands them to one handler
// each, so a command behaves the same whichever route the user took.
namespace varnel::cmd {

// File
inline constexpr int kOpenSetup = 40002;
inline constexpr int kSaveSetup = 40003;
inline constexpr int kSaveSetupAs = 40004;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kAppExit = 57665;

// Edit
inline constexpr int kEditClear = 57632;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditDelete = 40080;
inline constexpr int kSelectAll = 40081;
inline constexpr int kFind = 40120;
inline constexpr int kFindNext = 40121;
inline constexpr int kFindPrevious = 40122;

// View
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kViewOutput = 40065;
inline constexpr int kViewInput = 40066;
inline constexpr int kZoomIn = 40091;
inline constexpr int kZoomOut = 40092;
inline constexpr int kZoomToFit = 40093;

// Setup
inline constexpr int kSetupOutput = 40040;
inline constexpr int kSetupInput = 40041;
inline constexpr int kSetupCompare = 40043;

// Action
inline constexpr int kGenerate = 40020;
inline constexpr int kCapture = 40021;
inline constexpr int kManualTrigger = 40022;
inline constexpr int kGenerateCapture = 40023;
inline constexpr int kCompare = 40024;
inline constexpr int kMoveInputToOutput = 40025;
inline constexpr int kNextDifference = 40027;
inline constexpr int kPrevDifference = 40028;
inline constexpr int kSyncScroll = 40029;
inline constexpr int kGenerateFirst = 40044;
inline constexpr int kCaptureFirst = 40045;

// Help
inline constexpr int kAbout = 32000;
inline constexpr int kHelpContents = 40103;
inline constexpr int kHelpTopics = 57667;
inline constexpr int kContextHelp = 57669;
inline constexpr int kHelp = 57670;

// The plain arrow keys' accelerators: bound, handled by nobody.
inline constexpr int kArrowRight = 40095;
inline constexpr int kArrowLeft = 40096;
inline constexpr int kArrowUp = 40097;
inline constexpr int kArrowDown = 40098;

} // namespace varnel::cmd
