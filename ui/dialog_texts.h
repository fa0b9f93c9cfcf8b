// Everything the dialog says at run time, in the user's language: Russian
// where Windows' display language is Russian, English elsewhere. The texts
// are kept in UTF-8 like every table of texts (two_languages.h) and given
// to the W calls in UTF-16, so they read right whatever the code page for
// programs that are not Unicode. The dialog template has one version for
// each language (resources/mpeg4switch.rc).
#pragma once

#include <windows.h>

#include "header_patch.h"
#include "two_languages.h"

// The language of this run; set by the entry, Russian until then.
extern Language ShownLanguage;

// Russian when the user's display language is, else English; the command
// line's default on Windows follows the same rule.
Language LanguageOfUser();

// The name of the dialog template in ShownLanguage.
const wchar_t* MainTemplateName();

enum DialogText {
  TextNoFile,         // the file field with no file
  TextNoCodec,        // the codec field with no file
  TextErrorCaption,   // of the message box
  TextChooserTitle,   // of the Open dialog
  TextChooserFilter,  // its file types: each name and pattern ended by '|'
  DialogTextCount
};

const wchar_t* Text(DialogText id);

// The Open dialog's file types as it takes them: each name and pattern
// ended by a zero, and the list by a second one.
const wchar_t* ChooserFilter();

// The codec's display name after a probe that found one of the nine codecs,
// else why the file cannot be used.
const wchar_t* OutcomeText(HeaderResult outcome);

// The text for a status alone; for Done, the unknown-codec text.
const wchar_t* StatusText(HeaderStatus status);

// A codec's display name (ASCII for the nine) in UTF-16.
const wchar_t* CodecName(CodecId id);
