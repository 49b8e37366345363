// The editor kinds that fields and process parameters are shown with, and the entries of a value list.
#pragma once

#include <QString>

// The editor a parameter (or a field) is shown with.
enum TnTipoControle {
    ntcEdit,     // plain text
    ntcComboBox, // a value list: CtrlNameValues
    ntcLink,     // lookup in a browse (Consult)
    ntcLinkEdit,
    ntcActData, // date
    ntcHistorio,
    ntcMemo,
    ntcDBRichEditJedi,
    ntcActBlob,
    ntcCheckListBox,
};

// One entry of a value list: the caption shown and the value stored.
struct TnNomeValor {
    QString caption;
    QString valor;
    bool operator==(const TnNomeValor &) const = default;
};
