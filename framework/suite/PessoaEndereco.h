// A finance person's default address as the person imports write it: street type, street and district found in
// their registers by name (created when missing), the address row and the person's link to it; and the phone
// texts they store.
#pragma once

#include <QString>
#include <QVariant>

class TnDMConexao;

class TnPessoaEndereco
{
  public:
    explicit TnPessoaEndereco(int codigoPessoaFin, TnDMConexao *con = nullptr);

    QString TipoLogradouro; // the street type's description ("RUA")
    QString Logradouro;
    QVariant Numero; // whole number, or null
    QString Complemento;
    QString Bairro;
    QString SiglaEstado;
    int CodigoMunic = 0; // the municipality's number within its state (0: none)
    QString Cep;

    // Writes the values into the person's default address, or creates one (the default) when the person has none.
    // Runs inside the caller's transaction (one is opened when none is). An address row another person shares is
    // left alone: the person gets a row of its own.
    void AtualizarOuInserirEndereco();

  private:
    int Registro(const QString &tabela, const QString &chave, const QString &nome, const QString &valor,
                 const QString &extra = QString(), const QVariant &valorExtra = QVariant());
    int FCodigoPessoaFin;
    TnDMConexao *FCon;
};

namespace nFone
{
// An area code as "(11)": its digits, a leading trunk zero dropped ("011"); empty without digits.
QString FormatarDDD(const QString &ddd);
// A phone number by its digits: 8 "3333-4444", 9 "99999-4444", 10 "(11) 3333-4444", 11 "(11) 99999-4444";
// any other count of digits is given as its digits.
QString FormatarTelefone(const QString &numero);
} // namespace nFone
