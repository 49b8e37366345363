// The ABRASF lot consultation as a city answers it, for the tests that stand in for the city: the lot's situation,
// then the lot with its NFS-e, each in the city's namespace; and a lot the city received but has not processed yet.
#pragma once

#include "framework/nfse/Certificados.h"
#include "framework/xml/AssinaturaXml.h"

#include <QFile>
#include <QString>

namespace ConsultaLoteNfseTeste
{
// The city's two consultation answers: the lot's situation, then the lot.
struct TnConsultaTeste {
    QString Situacao, Lote;
};

// Lot 7 in situation `situacao` (1 not received, 2 not processed, 3 processed with errors, 4 processed), and the lot
// answer listing `nfse` (its CompNfse elements), both in namespace `ns`.
inline TnConsultaTeste Consulta(const QString &ns, const QString &nfse, int situacao = 4)
{
    return {QString::fromUtf8("<ConsultarSituacaoLoteRpsResposta xmlns=\"%1\"><NumeroLote>7</NumeroLote><Situacao>%2"
                              "</Situacao></ConsultarSituacaoLoteRpsResposta>")
                .arg(ns)
                .arg(situacao),
            QString::fromUtf8("<ConsultarLoteRpsResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse>"
                              "</ConsultarLoteRpsResposta>")
                .arg(ns, nfse)};
}

// The city's word, in its message list, that lot 7 is still being processed.
inline constexpr const char *kCodigoEmProcessamento = "E92";
inline constexpr const char *kMensagemEmProcessamento = "Lote ainda em processamento";

// Lot 7 received and not processed yet: situation 2, and asked for its NFS-e the city answers with its message list
// (a lot answer holds either NFS-e or messages, never an empty list of NFS-e).
inline TnConsultaTeste EmProcessamento(const QString &ns)
{
    TnConsultaTeste c = Consulta(ns, QString(), 2);
    c.Lote =
        QString::fromUtf8("<ConsultarLoteRpsResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>%2"
                          "</Codigo><Mensagem>%3</Mensagem><Correcao>Consulte o lote mais tarde</Correcao>"
                          "</MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>")
            .arg(ns, QString::fromUtf8(kCodigoEmProcessamento), QString::fromUtf8(kMensagemEmProcessamento));
    return c;
}
// The ABRASF 2.0x lot answer, which carries the lot's situation itself (these cities have no situation request):
// lot 7 in situation `situacao` listing `nfse` (its CompNfse elements), then the city's alerts `alertas` (its
// MensagemRetorno elements), in namespace `ns`.
inline QString Consulta2(const QString &ns, const QString &nfse, int situacao = 4, const QString &alertas = QString())
{
    return QString::fromUtf8("<ConsultarLoteRpsResposta xmlns=\"%1\"><Situacao>%2</Situacao><ListaNfse>%3%4</ListaNfse>"
                             "</ConsultarLoteRpsResposta>")
        .arg(ns)
        .arg(situacao)
        .arg(nfse, alertas.isEmpty()
                       ? QString()
                       : QString::fromUtf8("<ListaMensagemAlertaRetorno>%1</ListaMensagemAlertaRetorno>").arg(alertas));
}

// The ABRASF 2.0x answer for lot 7 received and not processed yet: situation 2 and the city's message list.
inline QString EmProcessamento2(const QString &ns)
{
    return QString::fromUtf8(
               "<ConsultarLoteRpsResposta xmlns=\"%1\"><Situacao>2</Situacao><ListaMensagemRetorno>"
               "<MensagemRetorno><Codigo>%2</Codigo><Mensagem>%3</Mensagem><Correcao>Consulte o lote "
               "mais tarde</Correcao></MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>")
        .arg(ns, QString::fromUtf8(kCodigoEmProcessamento), QString::fromUtf8(kMensagemEmProcessamento));
}
// An NFS-e the city issued for RPS `rps` of series A, whole as the ABRASF 1.00 schema wants it (the provider, the
// service, the issuing body), its verification code "V<numero>X"; unsigned: the city signs it (AssinadasPelaCidade).
inline QString CompNfse100(int numero, int rps, const QString &emissao)
{
    return QString::fromUtf8(
               "<CompNfse><Nfse><InfNfse id=\"nfse%1\"><Numero>%1</Numero><CodigoVerificacao>V%1X</CodigoVerificacao>"
               "<DataEmissao>%3</DataEmissao><IdentificacaoRps><Numero>%2</Numero><Serie>A</Serie><Tipo>1</Tipo>"
               "</IdentificacaoRps><DataEmissaoRps>2024-03-15</DataEmissaoRps><NaturezaOperacao>1</NaturezaOperacao>"
               "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivadorCultural>2</IncentivadorCultural>"
               "<Competencia>2024-03-15T00:00:00</Competencia><Servico><Valores><ValorServicos>1500.00"
               "</ValorServicos><IssRetido>2</IssRetido><ValorIss>37.50</ValorIss><BaseCalculo>1500.00</BaseCalculo>"
               "<Aliquota>0.025</Aliquota><ValorLiquidoNfse>1500.00</ValorLiquidoNfse></Valores><ItemListaServico>"
               "14.01</ItemListaServico><Discriminacao>Servicos</Discriminacao><CodigoMunicipio>3550308"
               "</CodigoMunicipio></Servico><PrestadorServico><IdentificacaoPrestador><Cnpj>11222333000181</Cnpj>"
               "<InscricaoMunicipal>123456</InscricaoMunicipal></IdentificacaoPrestador><RazaoSocial>Escritorio "
               "Modelo</RazaoSocial><Endereco><Endereco>Rua das Flores</Endereco><Numero>100</Numero><Bairro>Centro"
               "</Bairro><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf><Cep>01310100</Cep></Endereco>"
               "</PrestadorServico><OrgaoGerador><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>"
               "</InfNfse></Nfse></CompNfse>")
        .arg(numero)
        .arg(rps)
        .arg(emissao);
}

// The answer `doc` with each element `elemento` signed as the city signs it (its NFS-e, "InfNfse"; its confirmation
// of a cancellation, "Confirmacao"), the PKCS#12 file `pfx` standing in for the city's certificate; a document
// without such an element unchanged.
inline QString AssinadasPelaCidade(const QString &doc, const QString &pfx, const QString &senha,
                                   const char *elemento = "InfNfse")
{
    if (!doc.contains(QString::fromUtf8("<") + QString::fromUtf8(elemento)))
        return doc;
    QFile f(pfx);
    if (!f.open(QIODevice::ReadOnly))
        return doc;
    const TnCertificadoA1 c = TnCertificadoA1::DePkcs12(f.readAll(), senha);
    TnOpcoesAssinaturaXml o;
    o.Elemento = QString::fromUtf8(elemento);
    return nAssinaturaXml::Assinar(doc, o, c.Pkcs12(), senha, c.CertificadoBase64());
}
} // namespace ConsultaLoteNfseTeste
