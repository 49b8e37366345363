// The DSF provider's answer documents as its services carry them (system 7): the lot send's return, the lot
// consultation's return and the NFS-e it lists, the cancellation's return.
#pragma once

#include <QString>

namespace DsfTeste
{
inline const char *kNsLote = "http://dsf.teste/WsNFe2/lote";

// The send's return: a header that says whether the lot was taken and, when it was, the city's lot number (the
// protocol the office records), then the warnings and the errors.
inline QString RetornoEnvio(const char *sucesso, const char *numero, const QString &erros = QString())
{
    return QStringLiteral(
               "<ns1:RetornoEnvioLoteRPS xmlns:ns1=\"%1\"><Cabecalho><CodCidade>7145</CodCidade><Sucesso>%2</Sucesso>"
               "<NumeroLote>%3</NumeroLote><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente></Cabecalho><Alertas/>"
               "<Erros>%4</Erros></ns1:RetornoEnvioLoteRPS>")
        .arg(QString::fromUtf8(kNsLote), QString::fromUtf8(sucesso), QString::fromUtf8(numero), erros);
}

// The lot consultation's return: its header, the warnings, the errors and the NFS-e found.
inline QString RetornoConsulta(const QString &nfse, const char *sucesso = "true", const QString &alertas = QString(),
                               const QString &erros = QString())
{
    return QStringLiteral("<ns1:RetornoConsultaLote xmlns:ns1=\"%1\"><Cabecalho><CodCidade>7145</CodCidade><Sucesso>%2"
                          "</Sucesso></Cabecalho><Alertas>%3</Alertas><Erros>%4</Erros><ListaNFSe>%5</ListaNFSe>"
                          "</ns1:RetornoConsultaLote>")
        .arg(QString::fromUtf8(kNsLote), QString::fromUtf8(sucesso), alertas, erros, nfse);
}

// An issued NFS-e of the consultation's list, for RPS `rps` of series `serie`.
inline QString Nfse(int numero, int rps, const char *serie = "NF")
{
    return QStringLiteral("<ConsultaNFSe><InscricaoPrestador>123456</InscricaoPrestador><NumeroNFe>%1</NumeroNFe>"
                          "<CodigoVerificacao>D%1</CodigoVerificacao><SerieRPS>%3</SerieRPS><NumeroRPS>%2</NumeroRPS>"
                          "<DataEmissaoRPS>2024-03-16T08:30:00</DataEmissaoRPS></ConsultaNFSe>")
        .arg(numero)
        .arg(rps)
        .arg(QString::fromUtf8(serie));
}
// The cancellation's return: its header, the notes cancelled, the warnings and the errors.
inline QString RetornoCancelamento(const QString &canceladas, const QString &erros = QString())
{
    return QStringLiteral("<ns1:RetornoCancelamentoNFSe xmlns:ns1=\"%1\"><Cabecalho><CodCidade>7145</CodCidade>"
                          "<Sucesso>true</Sucesso></Cabecalho><NotasCanceladas>%2</NotasCanceladas><Alertas/><Erros>%3"
                          "</Erros></ns1:RetornoCancelamentoNFSe>")
        .arg(QString::fromUtf8(kNsLote), canceladas, erros);
}

// A note of the return above: the NFS-e the city cancelled and the code it gave the cancellation.
inline QString NotaCancelada(int numero, const char *codigo)
{
    return QStringLiteral("<Nota><InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador><NumeroNota>%1"
                          "</NumeroNota><CodigoVerificacao>%2</CodigoVerificacao></Nota>")
        .arg(numero)
        .arg(QString::fromUtf8(codigo));
}

// An error of a return: its code and description.
inline QString Erro(const char *codigo, const QString &descricao)
{
    return QStringLiteral("<Erro><Codigo>%1</Codigo><Descricao>%2</Descricao></Erro>")
        .arg(QString::fromUtf8(codigo), descricao);
}
} // namespace DsfTeste
