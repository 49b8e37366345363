// Which installation's key protects the values a database keeps enciphered.
//
// The database holds the impression of the key its first enciphered value was written with (table CHAVECRIPTO, one
// row). Before a value is enciphered for the database, and when one cannot be deciphered, the impression is compared
// with this installation's key: a database protected by another installation's key is said so in words, naming the
// file and setting to copy the key into, instead of failing on a password or creating a key that cannot read it.
#pragma once

#include <QString>

class TnDMConexao;

namespace nChaveInstalacao
{
// Before enciphering a value for the database: with no impression stored yet, this installation's key (created on
// first need) is recorded as the database's; with one stored, it must be this installation's. Throws EnException in
// words otherwise.
void ConferirParaGravar(TnDMConexao *con = nullptr);
// After a value of the database could not be deciphered: throws the words that explain it when the database belongs
// to another key; returns (the caller passes its own error on) when the keys agree.
void ConferirParaLer(TnDMConexao *con = nullptr);
// The impression the database keeps (empty: none yet).
QString ImpressaoDoBanco(TnDMConexao *con = nullptr);
// Deciphers a value read from the database, with the words above on failure. Clear text passes unchanged with
// `aceitarTextoClaro` (values written before the column was protected), else it is refused as nCrypto does.
QString Decifrar(const QString &valor, TnDMConexao *con = nullptr, bool aceitarTextoClaro = false);
} // namespace nChaveInstalacao
