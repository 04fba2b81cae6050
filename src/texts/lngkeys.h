// The English keys of the dictionaries, one constant per key. The tables
// and every caller use these constants, so a key is spelt in one place. The
// texts are byte-exact, typos, blanks and line feeds included: callers look
// rows up by them.
#pragma once

namespace lng {
inline constexpr char kNotFound[] = "?STR not found?";
inline constexpr char kEmpty[] = "";
} // namespace lng

// Dictionary 1: general words and short messages.
namespace lng1 {
inline constexpr char kYES[] = "YES";
inline constexpr char kNO[] = "NO";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kOK[] = "OK";
inline constexpr char kError[] = "Error";
inline constexpr char kWarning[] = "Warning";
// The title of a question that asks to go on (Yes, No, Cancel).
inline constexpr char kConfirm[] = "Confirm";
inline constexpr char kChooseRectangle[] = "Choose a continuous rectangular area of cells...";
inline constexpr char kResetError[] = "Reset error";
inline constexpr char kNoLiveGearRatio[] =
    "No live ratio of rpm and speed (no connection, or the motorcycle stands): nothing was learned.";
inline constexpr char kSaveFileError[] = "Save file error!";
// A print that could not be made; the reason follows on the next line.
inline constexpr char kPrintFailed[] = "The window could not be printed.";
inline constexpr char kSettingsNotSaved[] = "The settings could not be saved:";
inline constexpr char kCloseAnyway[] =
    "Close anyway? To keep the parameter set shown, stay and save it as a *.vrt file first. The files "
    "on the disk stay as they were.";
inline constexpr char kSettingsNotRead[] = "The settings could not be read:";
// A settings file or the monitor's last layout that could not be read at start.
inline constexpr char kFileKept[] =
    "The file is kept as it is and is not written over when the program closes.";
inline constexpr char kFilesKept[] =
    "The files are kept as they are and are not written over when the program closes.";
// %1: the port ("COM3").
inline constexpr char kPortInUse[] = "%1 is in use by another program";
// %1: the blocks a failed programming left ("4-13"), or the one block.
inline constexpr char kBlocksNotProgrammed[] = "Not yet in the ignition: blocks %1";
inline constexpr char kBlockNotProgrammed[] = "Not yet in the ignition: block %1";
// The question of a close while the unit is being programmed: Yes finishes
// the programming and then closes, No stays.
inline constexpr char kCloseWhileProgramming[] =
    "The ignition is being programmed. Closing the program now would leave only part of the new "
    "settings in it.\n\nClose as soon as the programming has finished? (No: the program stays open.)";
// The question of a close while the ignition holds only part of the set
// shown (a programming run stopped, or blocks could not be sent): Yes
// closes, No stays.
inline constexpr char kCloseWithBlocksMissing[] =
    "The ignition holds only part of the settings shown: they are not all in it yet.\n\nClose anyway? "
    "(No: the program stays open, so that the rest can be programmed.)";
// %1: the data folder. The level that could not be made and why follow.
inline constexpr char kDataFolderNotMade[] = "The data folder %1 could not be made:";
inline constexpr char kNothingKeptAtClose[] =
    "The settings and the last parameter set cannot be kept when the program closes. To keep the "
    "parameter set shown, save it as a *.vrt file.";
// A settings file that cannot be saved since its folder could not be made;
// %1: the level and why.
inline constexpr char kFolderNotMade[] = "the data folder could not be made (%1)";
// Why a folder could not be made: something that is no folder stands there.
inline constexpr char kNotAFolder[] = "it is not a folder";
// %1: the data folder, which stands there but another user could change
// what it holds. The level and why follow.
inline constexpr char kDataFolderNotUsable[] =
    "The data folder %1 is not used, as another user could change what it holds:";
// A settings file that cannot be saved since its folder is not used; %1:
// the level and why.
inline constexpr char kFolderNotUsable[] = "the data folder is not used (%1)";
// The question before a save replaces a file: %1 the file named. When it is
// a link, %2 the file the link leads to, which the save replaces.
inline constexpr char kReplaceFile[] = "%1 already exists.\nDo you want to replace it?";
inline constexpr char kReplaceLinkTarget[] = "%1 is a link to %2, which already exists.\nDo you want to replace %2?";
// A port whose device is the terminal the program runs in; %1: the port
// ("COM1").
inline constexpr char kPortIsOwnTerminal[] =
    "%1 is the terminal this program was started from, not a port of the ignition: it is not opened.";
// At start, when a firmware loader's socket cannot be made. %1: the
// socket's path; %2: the reason (one of the two below, or the system's).
inline constexpr char kLoaderSocketUnavailable[] =
    "Firmware loaders cannot reach this program: the socket %1 cannot be made (%2).\n\nBefore a loader "
    "takes the port, choose \"COM offline\" in the Com menu, so that this program lets the port go.";
inline constexpr char kLoaderSocketNameTaken[] = "another file of that name is in the way";
inline constexpr char kLoaderSocketPathTooLong[] = "its path is too long";
// The second line of "Com opening error!": %1 the port and the device it
// stands for ("COM1 (/dev/ttyUSB0)").
inline constexpr char kComPortTried[] = "Port tried: %1";
// A command that would replace the set shown while a transfer runs is
// refused. %1 of kFileNotOpenedNow: the file; the other %: one of the four
// reasons after them.
inline constexpr char kFileNotOpenedNow[] =
    "%1 is not opened now: %2 Open it again once that has finished, so that the ignition and the window hold "
    "the same set.";
inline constexpr char kNoFileOpenedNow[] =
    "No file is opened now: %1 Open it once that has finished, so that the ignition and the window hold the "
    "same set.";
inline constexpr char kDefaultsNotTakenNow[] =
    "The default settings are not taken now: %1 Choose them again once that has finished, so that the ignition "
    "and the window hold the same set.";
inline constexpr char kWhileProgramming[] = "the ignition is being programmed.";
inline constexpr char kWhileVerifying[] = "the set shown is being compared with the ignition's.";
inline constexpr char kWhileReading[] = "the ignition's set is being read.";
inline constexpr char kWhileHandingOver[] = "the port is being handed to a firmware loader.";
// At start, after the box's words on a data folder that could not be made,
// when no private runtime folder holds the loader's socket either.
inline constexpr char kNoLoaderSocketFolder[] =
    "Firmware loaders cannot reach this program either: there is no folder for its socket. Before a "
    "loader takes the port, choose \"COM offline\" in the Com menu, so that this program lets the port go.";
} // namespace lng1

// Dictionary 2: external monitor.
namespace lng2 {
inline constexpr char kIsRunning[] = "is running";
inline constexpr char kNoSignal[] = "no signal";
inline constexpr char kEdit[] = "Edit";
inline constexpr char kReadOnly[] = "Read only";
inline constexpr char kExtMonNoConnection[] = "External monitor   (!!! No connection with PC !!!)";
inline constexpr char kExtMonConnected[] = "External monitor   (Connected)";
inline constexpr char kInsertText[] = "Insert text";
inline constexpr char kEditText[] = "Edit text";
inline constexpr char kSetIndicator[] = "Set indicator";
inline constexpr char kNormalWindow[] = "Normal window";
inline constexpr char kAlwaysOnTheTop[] = "Always on the top";
inline constexpr char kEndEditMode[] = "End edit mode";
inline constexpr char kEnterEditMode[] = "Enter edit mode";
inline constexpr char kAddText[] = "Add text";
inline constexpr char kAddImage[] = "Add image";
inline constexpr char kAddWatch[] = "Add watch";
// The title of the live-value picker that "Add watch" shows.
inline constexpr char kWatchedValues[] = "Watched values";
inline constexpr char kDelete[] = "Delete";
inline constexpr char kBackwards[] = "Backwards";
inline constexpr char kProperties[] = "Properties";
inline constexpr char kLoadMonitorSet[] = "Load monitor set";
inline constexpr char kStoreMonitorSet[] = "Store monitor set";
inline constexpr char kMonitorFileFilter[] = "Marvolen external monitor|*.vmx";
inline constexpr char kUnspecificError[] = "Unspecific error...";
inline constexpr char kOpenFileError[] = "Open file error...";
inline constexpr char kSaveFileError[] = "Save file error...";
inline constexpr char kInvalidFormatOrVersion[] = "Invalid format or version of file...";
inline constexpr char kInvalidStringStorage[] = "Invalid string storage...";
inline constexpr char kInvalidPictureStorage[] = "Invalid picture storage...";
inline constexpr char kHorizontal[] = "Horizontal";
inline constexpr char kVertical[] = "Vertical";
inline constexpr char kRound[] = "Round";
inline constexpr char kTypeOfIndicator[] = "Type of indicator";
inline constexpr char kColorOfIndicator[] = "Color of indicator";
inline constexpr char kIndicatorOfParameter[] = "Indicator of parameter:";
inline constexpr char kValueOfParameter[] = "Value of parameter:";
inline constexpr char kLabelOfParameter[] = "Label of parameter:";
inline constexpr char kUseUnits[] = "Use units";
} // namespace lng2

// Dictionary 3: map editor.
namespace lng3 {
inline constexpr char kOnly[] = "only";
inline constexpr char kAnd[] = "and";
inline constexpr char kTOP[] = "TOP";
inline constexpr char kISO1[] = "ISO1";
inline constexpr char kISO2[] = "ISO2";
inline constexpr char kSelection[] = "Selection";
inline constexpr char kActualValue[] = "Actual value";
inline constexpr char kInterpolation[] = "Interpolation";
inline constexpr char kCopy[] = "Copy";
inline constexpr char kCopyTable[] = "Copy table";
inline constexpr char kPaste[] = "Paste";
inline constexpr char kIncrementSelection[] = "Increment selection or actual value";
inline constexpr char kDecrementSelection[] = "Decrement selection or actual value";
inline constexpr char kViewAsTable[] = "View as table";
inline constexpr char kViewAsGraph2D[] = "View as graph 2D";
inline constexpr char kViewAsGraph3D[] = "View as graph 3D";
inline constexpr char kUseOnlyThisParameter[] = "Use only this parameter for table definition";
inline constexpr char kUseBothParameters[] = "Use both parameters for table definition";
inline constexpr char kViewGraphFormTop[] = "View graph from top";
inline constexpr char kViewGraphAsISO1[] = "View graph as ISO1";
inline constexpr char kViewGraphAsISO2[] = "View graph as ISO2";
inline constexpr char kSetActualValueMouseWheel[] = "Set actual value - mouse wheel";
inline constexpr char kRotateHint[] = "Rotate: drag mouse (X, XY) and wheel (XYZ)   \nGraph quality: CTRL+mouse wheel   \nView values: SHIFT + mouse wheel";
inline constexpr char kHighQualityCpuTime[] = "high graph drawing quality takes lot of CPU time";
inline constexpr char kPositionOfBeginning[] = "Position of Beginning";
inline constexpr char kPositionOfCentre[] = "Position of Centre";
inline constexpr char kPositionOfEnd[] = "Position of End";
inline constexpr char kTableDimensionsNotEqual[] = "Table dimensions are not equal and cannot be changed !\nInsertion canceled...";
inline constexpr char kRowCountMaximum[] = "Row count is on maximum !\nDelete some first...";
inline constexpr char kColumnCountMaximum[] = "Column count is on maximum !\nDelete some first...";
inline constexpr char kCopyAllTable[] = "Copy all table";
inline constexpr char kCopyGraph[] = "Copy graph";
inline constexpr char kPasteTable[] = "Paste table";
inline constexpr char kInterpolate[] = "Interpolate";
inline constexpr char kInsertRowHere[] = "Insert row here";
inline constexpr char kInsertColumnHere[] = "Insert column here";
inline constexpr char kDeleteRow[] = "Delete row";
inline constexpr char kDeleteRows[] = "Delete rows";
inline constexpr char kDeleteColumn[] = "Delete column";
inline constexpr char kDeleteColumns[] = "Delete columns";
inline constexpr char kTopView[] = "Top view";
inline constexpr char kISO1View[] = "ISO1 view";
inline constexpr char kISO2View[] = "ISO2 view";
inline constexpr char kWireModel[] = "Wire model";
inline constexpr char kOneColorGraph[] = "One color graph";
inline constexpr char kHeightColorsGrain0[] = "Height colors (grain 0)";
inline constexpr char kHeightColorsGrain1[] = "Height colors (grain 1)";
inline constexpr char kHeightColorsGrain2[] = "Height colors (grain 2)";
inline constexpr char kHeightColorsGrain3[] = "Height colors (grain 3)";
inline constexpr char kHeightColorsGrain4[] = "Height colors (grain 4)";
inline constexpr char kNoValues[] = "No values";
inline constexpr char kOnlyActiveValue[] = "Only active value";
inline constexpr char kOnlyInterrestingValues[] = "Only interesting values";
inline constexpr char kAllValues[] = "All values";
inline constexpr char kAutoscrollActualPosition[] = "Autoscroll actual position";
inline constexpr char kDisableAutoscroll[] = "Disable autoscroll";
inline constexpr char kDisable[] = "Disable ";
inline constexpr char kEnable[] = "Enable ";
inline constexpr char kUseOnly[] = "Use only";
inline constexpr char kUse[] = "Use";
inline constexpr char kInjectionTPSUnited[] = "Injection TPS united";
inline constexpr char kInjectionTPS[] = "Injection TPS";
inline constexpr char kCompensation[] = "Compensation";
inline constexpr char kCompensationTPSUnited[] = "Compensation TPS united";
inline constexpr char kCompensationTPS[] = "Compensation TPS";
inline constexpr char kInj1[] = "Inj. 1";
inline constexpr char kInj2[] = "Inj. 2";
inline constexpr char kInj3[] = "Inj. 3";
inline constexpr char kInj4[] = "Inj. 4";
inline constexpr char kInjB[] = "Inj. B";
inline constexpr char kInjIAP[] = "Inj. IAP";
inline constexpr char kT[] = "T";
inline constexpr char kPositionOfInjectionA[] = "Position of Injection A";
inline constexpr char kPositionOfInjectionB[] = "Position of Injection B";
inline constexpr char kServo[] = "Servo";
inline constexpr char kIntakeServo[] = "Intake servo";
inline constexpr char kExhaustServo[] = "Exhaust servo";
inline constexpr char kTemperatureCorrectionsOfInjection[] = "Temperature corrections of injection";
inline constexpr char kTemperatureCorrectionsOfAdvance[] = "Temperature corrections of advance";
inline constexpr char kStartingCorrections[] = "Starting corrections";
inline constexpr char kCharacteristicOfTemperatureSensors[] = "Characteristic of temperature sensors";
inline constexpr char kLambdaSensor[] = "Lambda sensor";
inline constexpr char kLambda1Sensor[] = "Lambda 1 sensor";
inline constexpr char kLambda2Sensor[] = "Lambda 2 sensor";
inline constexpr char kFuelSensorCalibration[] = "Fuel sensor calibration";
inline constexpr char kPressureSensorAP[] = "Pressure sensor - AP";
inline constexpr char kIntakePressureSensorIAP[] = "Intake pressure sensor - IAP";
inline constexpr char kLambdaAFR[] = "Lambda [AFR]";
inline constexpr char kIdleAdvanceRPMDesired[] = "Idle advance RPM desired";
inline constexpr char kStartPositionOfIntakeServo[] = "Start position of intake servo";
inline constexpr char kMinPosition[] = "Min. position";
inline constexpr char kDesiredRPM[] = "Desired RPM";
inline constexpr char kTPSMinInStepsOfServo[] = "TPS min [in steps of servo]";
inline constexpr char kTPSMinSTARTInStepsOfServo[] = "TPS min - START [in steps of servo]";
inline constexpr char kRPM[] = "RPM";
inline constexpr char kTPS[] = "TPS";
inline constexpr char kIAP[] = "IAP";
inline constexpr char kINJ[] = "INJ";
inline constexpr char kComp[] = "Comp";
inline constexpr char kInjection[] = "Injection";
inline constexpr char kAdvance[] = "Advance";
inline constexpr char kPosition[] = "Position";
inline constexpr char kNo[] = "no";
inline constexpr char kVoltage[] = "Voltage";
inline constexpr char kPercentage[] = "Percentage";
inline constexpr char kForMinus10C[] = "for -10°C";
inline constexpr char kTime[] = "Time";
inline constexpr char kAFR[] = "AFR";
inline constexpr char kPressure[] = "Pressure";
inline constexpr char kSteps[] = "Steps";
inline constexpr char kFuel[] = "Fuel";
inline constexpr char kBaseAdvance[] = "Base advance";
inline constexpr char kLimiter[] = "Limiter";
inline constexpr char kDragging[] = "Dragging: ";
inline constexpr char kBeginning[] = "Beginning";
inline constexpr char kCentre[] = "Centre";
inline constexpr char kEnd[] = "End";
inline constexpr char kCoolant[] = "Coolant";
inline constexpr char kCool[] = "Cool.";
inline constexpr char kInletAir[] = "Inlet Air";
inline constexpr char kAir[] = "Air";
} // namespace lng3

// Dictionary 4: run-time page controls.
namespace lng4 {
inline constexpr char kServoEnable[] = "Servo enable";
inline constexpr char kPercent[] = "Percent";
inline constexpr char kHysteresisMV[] = "Hysteresis [mV]";
inline constexpr char kStepMotor[] = "Step motor";
inline constexpr char kPeriodMs[] = "Period [ms]";
inline constexpr char kExcitationUs[] = "Excitation [us]";
inline constexpr char kDOff[] = "D off";
inline constexpr char kIOff[] = "I off";
inline constexpr char kBaseAdvanceDeg[] = "Base advance (°)";
inline constexpr char kCorrectionForCylinder[] = "Correction for cylinder";
inline constexpr char kInverzeDirectionOfRegulation[] = "Inverse direction of regulation";
inline constexpr char kMinMaxMinimumCheck[] = "Min-Max (Minimum check)";
} // namespace lng4
