.pragma library
// Look of the product: colours, sizes and animation speeds shared by every document.

// Main frame
var colorMainBorder = "#7B8186"
var colorMainFooter = "#2E2E2E"
var mainWindowWidth = 735
var mainWindowHeight = 540

// Text and general
var colorCommonGray = "#333333"
var colorCommonBlack = "#000000"
var colorCommonRed = "#D84342"
var colorLightGray = "#979797"
var colorLink = "#006D5C"
var colorBackgroundWhite = "#FFFFFF"
var colorTextGrayDisabled = "#B3B3B3"
var colorTextStorageError = "#D84342"
var colorAppInfoTaskError = "#D74747"
var colorTavEulaBorder = "#979797"

// Info tabs
var colorInfoTabBorder = "#CCCCCC"
var colorInfoTabBorderHovered = "#B3B3B3"
var colorInfoTabBorderPressed = "#999999"

// Controls
var colorControlGreen = "#009A82"
var colorControlDarkGreen = "#006D5C"
var colorControlWhite = "#FFFFFF"
var colorControlLightGray = "#E6E6E6"
var colorControlDelimiterGray = "#E0E0E0"
var colorCheckBoxPartiallyChecked = "#009A82"
var controlBusyIndicatorColor = "#F5A623"

// Buttons (older set)
var colorButtonBorderGray = "#E2E2E2"
var colorButtonDisabled = "#F2F2F2"
var colorButtonBorderDisabled = "#CCCCCC"
var colorButtonBorderPressed = "#005448"
var colorButtonText = "#006D5C"
var colorButtonTextDisabled = "#B3B3B3"

// Scroll bars
var colorScrollContent = "#D8D8D8"
var colorScrollContentPressed = "#C8C8C8"
var colorScrollContentHovered = "#D3D3D3"
var colorScrollBackground = "#F6F6F6"

// Combo box
var comboBoxIndicatorColor = "#006D5C"
var comboBoxHeaderTextColor = "#333333"
var comboBoxMenuTextColor = "#000000"
var comboBoxFocusLightColor = "#E7F7FF"
var comboBoxFocusPressedColor = "#E0F0FF"
var comboBoxBackgroundColor = "#FFFFFF"

// Headers
var colorReportHeaderBorder = "#c7d4ba"
var colorPageHeaderBackground = "#2e2e2e"
var colorHeaderBackgroundDark = "#2e2e2e"
var colorHeaderBackgroundLight = "#FFFFFF"

// Focus (#AARRGGBB)
var controlFocusColor = "#FF0066FF"
var controlButtonCheckedPressedColor = "#FF585A5C"
var controlButtonCheckedColor = "#FF353637"
var controlFocusPressedColor = "#FFCCE0FF"
var controlFocusLightColor = "#FFF0F6FF"
var controlButtonPressedColor = "#FFD0D0D0"
var controlButtonColor = "#FFE0E0E0"

// Font sizes (px)
var pixelSizeSmall = 13
var pixelSizeMedium = 14
var pixelSizeLarge = 16
var pixelSizeEmptyStatusSmall = 18
var pixelSizeEmptyStatusLarge = 28

// OVButton
var OVButtonAnimationSpeed = 150
var OVButtonBackgroundNormal = "#FFFFFF"
var OVButtonBackgroundHover = "#FFFFFF"
var OVButtonBackgroundPressed = "#FFFFFF"
var OVButtonBackgroundDisabled = "#F2F2F2"
var OVButtonBorderNormal = "#E2E2E2"
var OVButtonBorderHover = "#009A82"
var OVButtonBorderPressed = "#005448"
var OVButtonBorderDisabled = "#CCCCCC"
var OVButtonTextNormal = "#006D5C"
var OVButtonTextHover = "#009A82"
var OVButtonTextPressed = "#005448"
var OVButtonTextDisabled = "#B3B3B3"

// Pop-up window
var OVPopupWidth = 378
var OVPopupHeight = 170
var OVPopupScreenXOffset = 32
var OVPopupScreenYOffset = 32

// Widths
var TaskActionsButtonWidth = 116
var YesNoButtonWidth = 100
