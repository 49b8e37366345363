// The field writers of the fixed-width RPS text files. A record is declared with its width; every writer puts its
// field at the record's next position, so the layouts read like their position tables. Nothing ever shifts a
// field: a number wider than its field, a negative amount or a character the file's single-byte encoding
// (Windows-1252) has no byte for is reported as a problem of the RPS being written (the run then writes no file),
// and the field keeps its width. A record that ends before or beyond its declared width is refused at once.
//
//   FLinha.Iniciar(399, "registro 2");
//   FLinha.Numerico(L("2"), 1, "TipoRegistro");  FLinha.Texto(nome, 50, "RazaoSocial");  ...
//   texto += FLinha.Concluir();                  // the record and its CR LF
#pragma once

#include "framework/core/Decimal.h"
#include "framework/files/RegistroFixo.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class TnLinhaTextoRps
{
  public:
    // `problema` receives what cannot be written as given (the owner reports it on the RPS and marks the run).
    explicit TnLinhaTextoRps(std::function<void(const QString &)> problema) : FProblema(std::move(problema)) {}

    // A new record of `largura` positions; a variable-width last field (Texto with width 0) may follow them.
    void Iniciar(int largura, const QString &nome);
    // The trimmed text ("0" when empty), "0" on the left to the width; nothing for a width of 0 or less. A text
    // wider than its field is a problem (the field is written as zeros).
    void Numerico(const QString &texto, int largura, const char *campo = nullptr);
    void Inteiro(qint64 valor, int largura, const char *campo = nullptr);
    // The first `largura` characters, trimmed, blanks on the right; line breaks and tabs become blanks. A width of
    // 0 or less appends the whole text after the fixed positions (a layout's open last field).
    void Texto(const QString &texto, int largura, const char *campo = nullptr);
    // The trimmed text right-aligned, blanks on the left (cut to its first `largura` characters).
    void TextoADireita(const QString &texto, int largura, const char *campo = nullptr);
    // The value rounded to `casas`, its digits without the decimal mark, "0" on the left.
    void Valor(int largura, int casas, const Decimal &valor, const char *campo = nullptr);
    // The same with `separador` as decimal mark (empty: none) and at least one integer digit.
    void ValorDecimal(const QString &separador, int largura, const Decimal &valor, int casas,
                      const char *campo = nullptr);
    // The date in a Qt mask ("yyyyMMdd", "ddMMyyyy", "dd/MM/yyyy"); no date writes zeros of the mask's width.
    void Data(const QString &mascara, const QDate &data, const char *campo = nullptr);
    void DataHora(const QDateTime &dataHora, const char *campo = nullptr);
    // The record followed by CR LF.
    QString Concluir();

    // A value's digits as the writers print them: 1234.5 with 2 decimals gives "123450".
    static QString Digitos(const Decimal &valor, int casas);

  private:
    void Colocar(const QString &texto, int largura, const char *campo);
    QString Campo(const char *campo, int largura) const;
    std::function<void(const QString &)> FProblema;
    std::optional<Narquivofixo::TnRegistroFixo> FRegistro;
    QString FNome, FCauda;
    int FProxima = 1;
};
