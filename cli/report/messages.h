// Everything the command line says, in English and in Russian. The texts
// are UTF-8, as this program's sources are compiled.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <string>

#include "two_languages.h"

enum TextId {
  // What became of a file.
  TextCodes,         // before the two codes found: "codes"
  TextByFormatCode,  // a codec told by its compression code: "by its format code"
  TextHandler,       // before the handler code, after the format code
  TextStream,        // before a stream's number
  TextNoCode,        // a code the file is too short to hold
  TextOffers,        // before the codecs a file may become
  TextUnknownCodec,
  TextNotFound,
  TextNotReadableAccess,  // the file would not open for reading: access denied
  TextNotReadableInUse,   // another program holds it
  TextIsAFolder,
  TextCannotOpen,  // for another reason
  TextCannotRead,
  TextCannotWrite,
  TextNotWritableAccess,
  TextNotWritableInUse,
  TextNotWritableReadOnlyFileSystem,
  TextNotReadableNotPermitted,
  TextNotWritableImmutable,
  TextLinkLoop,
  TextReplaced,  // another file, or a link, stands where the file was found
  TextNotWritableFull,
  TextNotReadableDevice,
  TextNotWritableDevice,
  TextNotAvi,
  TextNotUsualLayout,
  TextChangedMeanwhile,
  TextNoLongerAsLogged,
  TextBrokenHeader,
  TextHeaderTooLong,
  TextFirstStreamNotVideo,
  TextNoVideoStream,
  TextDryRun,
  TextAlready,
  TextDialogsCodes,  // "{codec}, the dialog's codes {codes} (were {codes})": one of its nine
  TextWritersCodes,  // the same for a codec the dialog does not know: its own writer's codes
  TextCodesPutBack,  // the same, by an undo
  TextWere,
  TextCannotBecome,  // "{codec} cannot become {asked}"
  TextOtherFamily,   // "{family}, not {family}": why not
  TextLeftUnchanged,
  TextNotRegularFile,
  TextSymbolicLink,  // a link met in a walk, not followed
  TextTheRunsLog,    // a file of the run that is its own --log
  TextEmptyFile,
  TextTooShort,  // shorter than an AVI file's header
  TextLogFolderMissing,
  TextFolderWithoutWalk,
  TextUnreadableFolder,
  TextAlreadyAsBefore,     // an undo found the file as it was before the run
  TextAlreadyPlays,        // --to playable: the codec plays here already
  TextNoDecoderForFamily,  // "no decoder here for the {family} family"
  TextPlaysHere,
  TextNoDecoderHere,
  TextNoDecoderPlayersPick,  // decoders there are, but of a merit players pass over
  TextMerit,
  TextTakes,
  TextTakenForAnother,    // "libavcodec takes {code} for {codec}, whose decoder cannot read it"
  TextKnowsNoDecoder,     // "libavcodec knows no decoder for {code}"
  TextNoLibavcodec,       // no libavcodec installed
  TextInstallLibavcodec,  // what the user installs for it, once a run
  TextNoDecoderBuiltIn,   // "libavcodec here takes {code} for {family}, but was built without its decoder"
  TextNotLogged,          // not written, since the --log file could not be
  TextReadOnlyLost,       // written, but the read-only attribute lifted for it could not be put back
  // What a stream's first frame says of it.
  TextButStreamIs,        // "but the stream is {family}"
  TextWillNotPlayAs,      // "it will not play as {codec}"
  TextPlayableGives,      // "--to playable gives it {family} codes"
  TextNoneOfFamilyPlays,  // "no decoder here for {family}; --to one of its codecs gives it their codes"
  TextOldFamilies,        // "MPEG-4 V1, V2 or V3": one of the three old families, not told which
  TextOldMsMpeg4,         // what such a stream's bytes say
  TextWhichOldUntold,     // nothing here tells which of the three
  TextStreamIsNot,        // "the stream is {family}, not {family}"
  TextItsStreamIs,        // a switch across its codes' family: "its stream is {family}"
  TextStreamHas,          // "some players that take {code} refuse what the stream has: {traits}"
  TextXvidsIdct,          // a stream that names no writer, to Xvid's codes: decoded otherwise
  TextHandlerRefused,     // a mixed pair: "players pick it as {codec} by its format code {code}, but ..."
  TextAlreadyPlaysBy,     // "{codec}, by its format code {code}"
  TextDecodeWouldTell,    // --no-decode: what decoding the first frame would have told
  TextFramesPerSecond,    // "{n} fps"
  TextSeconds,            // a length under a minute: "{n} s"
  TextStreamSays,         // the stream's own picture size where the header's is another: "the stream: {size}"
  TextAnd,                // between the last two of a list
  TextPackedBitstream,
  TextQuarterPixel,
  TextGmc,
  TextInterlaced,
  TextFrameSaysNothing,    // a first frame whose bytes tell no family
  TextFrameEmpty,          // a first frame of no bytes
  TextDecoderFailed,       // "a decoder here takes {code} but failed on this file's first frame{where}"
  TextFailedAfter,         // where it failed: ", after {share} of its picture"
  TextFailedAtStart,       // or before 1% of it
  TextMayBeDamaged,        // what a failure with no other decoder's word says
  TextErrorAtEnd,          // after "plays here": its decoder erred only in the picture's last row
  TextFamilyNotCertain,    // "the stream's family is not certain, since {why}"
  TextCodesReadShort,      // why: its codes' decoder ends short of the frame's bytes, or past them
  TextSeveralReadWhole,    // why: "the decoders of {families} both read its first frame whole"
  TextDecodesUnmeasured,   // why: "a decoder of {families} decodes it, without saying how far it reads"
  TextReadToLastRow,       // why: "the decoder of {families} reads it to its last row, not whole"
  TextMendWorse,           // "codes of {family} decode its first frame less well here than its own do"
  TextDecoderNotOpened,    // "a decoder here takes {code} but could not be opened for this file"
  TextPictureSizeRefused,  // "the picture size {w}x{h} in the header is not one a decoder takes"
  // The summary and its counts, by result.
  TextTotal,
  TextInterrupted,
  TextSkippedLines,  // lines of the --undo log that are no record
  TextShown,
  TextSwitched,
  TextWouldSwitch,
  TextUnchanged,
  TextRefused,
  TextFailed,
  TextNotWritten,
  TextRestored,
  TextWouldRestore,
  TextNotAFile,
  TextSkipped,
  TextFolder,
  TextUnreadable,
  // The status line of a long run on a terminal.
  TextProgressOf,     // "{done} of {found}"
  TextProgressFound,  // after the files found while the walk goes on
  TextProgressLeft,   // "about %s left"
  // Errors of use.
  TextNeedsCodecName,
  TextUnknownCodecName,  // followed by the name and the valid ones
  TextNotOfTheNine,      // --strict: followed by the name and the nine
  TextTheCodecsAre,
  TextUnknownOption,
  TextTakesNoValue,  // "option '--json' takes no value"
  TextBadLanguage,
  TextNoFiles,
  TextUndoAlone,
  TextBadJobs,  // followed by the most jobs
  TextLogNeedsFile,
  TextCannotReadLog,
  TextNoRecordsIn,  // followed by the log's name
  TextWithJson,     // ... and the question whether it was written with --json
  TextDamagedLine,  // followed by the line's number: a log's line cut off or broken
  TextCannotOpenLog,
  TextLogNotAFile,         // why a --log is refused: a device, a pipe or a folder
  TextLogHoldsOther,       // ... a file that is no log (a film)
  TextLogIsGiven,          // ... one of the files the run takes
  TextLogIsDevice,         // why an --undo log is not read: a device
  TextCannotWriteLogFile,  // "cannot write the log file {log}"
  TextNoFileAfter,         // the summary's "{why}; no file was started after that"
  TextTryHelp,
  TextCannotWriteOutput,
  TextNoAviUnder,        // "no AVI files under {folder}"
  TextNothingToPutBack,  // an --undo log whose records wrote nothing: "nothing to put back ... ({n})"
  TextUnrecordedOne,     // "{1} file changed has no record here: {path}"
  TextUnrecordedMany,    // "{n} files changed have no record here, the first: {path}"
  // When the output failed: what the run changed, and where its records are.
  TextChangedLostOne,    // "this run changed {1} file; its record may not have reached the reader"
  TextChangedLostMany,   // "this run changed {n} files; their records may not have ..."
  TextChangedInLogOne,   // "this run changed {1} file; its record is in the log {log}"
  TextChangedInLogMany,  // "this run changed {n} files; their records are in the log {log}"
  TextLogKeepsRecords,   // "--log FILE keeps the records whatever becomes of the output"
  // A failure's reason alone, after "cannot write the output: ".
  TextNoReason,
  TextWhyMissing,
  TextWhyAccess,
  TextWhyInUse,
  TextWhyFolder,
  TextWhyReadOnlyFileSystem,
  TextWhyNotPermitted,
  TextWhyLinkLoop,
  TextWhyStorageFull,
  TextWhyDeviceError,
  TextWhyPipeClosed,
  TextWhyReplaced,
  // --help: the usage, with the default jobs and the codec list in it, and
  // how a run is stopped on each system.
  TextUsage,
  TextStoppingPosix,
  TextStoppingWindows,
  TextCount
};

// The language of this run; English until set.
extern Language RunLanguage;

const char* Text(TextId id);

// The text with each "%s" in it replaced by the next of `parts`, in order.
std::string Filled(TextId id, std::initializer_list<std::string> parts);

// A complaint of the program's, a line: "mpeg4switch-cli: " and `text`.
std::string Complaint(const std::string& text);

// A count as the run's language writes it: 12,345 in English, 12 345 in
// Russian.
std::string Grouped(uint64_t n);
