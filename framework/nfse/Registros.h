// Records of NFS-e exchanges: the answer of a web service (TRetornoWS) and the NFS-e it reports (TNFSeGerada), with
// the texts built from them.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "framework/core/Exceptions.h"

class TnXmlNode;

// One issued NFS-e; every value is text as the consultation store reads it. Dates are "dd/MM/yyyy" or the
// hand-over form of nXml::DateTimeToDateTimeXML; empty when none.
struct TNFSeGerada {
    QString CodigoEscrit;
    QString NumeroRps;
    QString SerieRps;
    QString Status = QStringLiteral("1"); // "1" normal, "2" cancelled
    QString CodigoVerificacao;
    QString DataEmissao;
    QString DataCancelamento;
    QString NumeroNfse;
    QString CnpjPrestador;
    QString InscricaoMunicipalPrestador;
    QString CodigoMunicipio;
    QString CodigoVerificacaoCancelamento;
};
using TNFSeGeradaArray = QList<TNFSeGerada>;

struct TRetornoWS {
    QString StatusCodigo;
    QString StatusComplemento;
    QString NumeroLote;
    QString Situacao; // ABRASF lot situation 1..4
    QString NomeArquivoResposta;
    QString Protocolo;
    QDateTime DataCancelamento;
    QDateTime DataRecebimento;
    QString Titulo; // head of the messages
    QStringList Mensagens;
    bool Sucesso = false;
    TNFSeGeradaArray Nfse;
};

// A lot consultation that cannot run (no system, no consultation for it ...).
class EConsultarLote : public EnException
{
  public:
    using EnException::EnException;
};

// A cancellation the municipal service could not carry out (its text says why).
class ECancelarNfse : public EnException
{
  public:
    using EnException::EnException;
};

// The signing or NFS-e component a layout needs is not available in this installation.
class ENaoPodeInstalarDLLDsAssinador : public EnException
{
  public:
    using EnException::EnException;
};

// "NFS-e nº <número> (RPS <número> série <série>)" (+ " - cancelada" for status "2").
QString MontarDescrNFSe(const TNFSeGerada &nfse);
// Codigo, Mensagem and Correcao of an ABRASF MensagemRetorno joined by " - " (empty parts left out).
QString MontarMensagemRetornoPadraoAbrasf(const TnXmlNode &mensagemRetorno);
// Text of an ABRASF lot situation code.
QString GetDescricaoSituacaoLote(const QString &codigo);
