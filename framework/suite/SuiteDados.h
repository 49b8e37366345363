// Reference data shipped with the program (states, municipalities with IBGE codes, banks) and the checks the registers
// share.
#pragma once

#include <QList>
#include <QString>

class TnDMConexao;

namespace nSuiteDados
{

struct TnMunicipioIBGE {
    int codigoUF = 0; // the state's 2-digit IBGE code
    QString siglaUF;
    QString nomeUF;
    int codigoIBGE = 0; // the municipality's 7-digit IBGE code
    QString nome;
};

struct TnBancoPadrao {
    int codigo = 0;
    QString nome;
};

// Every municipality of the shipped list, in its order.
const QList<TnMunicipioIBGE> &MunicipiosIBGE();
// The banks of the collection layouts.
const QList<TnBancoPadrao> &BancosPadrao();
// The suite's number of a municipality within its state, taken from its IBGE
// code (the four digits between the state and the check digit), so that it is
// the same in every database.
int CodigoMunicDoIBGE(int codigoIBGE);

// Adds the states, municipalities, the country and the banks that are missing
// (rows already there, whoever wrote them, are left as they are). Run by the
// conversion inside its transaction; answers the rows added.
int CarregarDadosReferencia(TnDMConexao &con);

// Register checks: EnField on FIELD with the system's message when broken.
void ValidarSiglaEstado(const QString &field, const QString &sigla);
// The municipality's CODIGOMUNICIPIO (its IBGE code) exists, within `sigla` when given.
void ValidarMunicipio(const QString &field, int codigoMunicipio, const QString &sigla = QString());
// A CPF (tipo 1) or CNPJ (tipo 2); a registration that is empty passes.
void ValidarInscricao(const QString &field, int tipo, const QString &inscricao);

} // namespace nSuiteDados
