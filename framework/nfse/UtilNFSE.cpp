// The NFS-e services of the layouts.
#include "framework/nfse/UtilNFSE.h"
#include "framework/files/ArquivoPrivado.h"

#include "framework/core/Encoding.h"
#include "framework/core/Nutil.h"
#include "framework/core/Settings.h"
#include "framework/nfse/Certificados.h"

#include <QFile>
#include <QThread>
#include <cerrno>

namespace
{
class TnDSAssinador : public IDSAssinador
{
  public:
    QString SelecionarCertificado() override
    {
        const QString id = nCertificados::PegarCertificado();
        // Callers of this interface must test for "Nenhum", whereas TnUtilNFSE::PegarCertificado
        // answers an empty string.
        return id.isEmpty() ? QStringLiteral("Nenhum") : id;
    }
    QString AssinarElemento(const TnAssinarXmlRequest &r) override { return TnUtilNFSE::AssinarXml2(r); }
};
} // namespace

QString TnUtilNFSE::PegarCertificado()
{
    return nCertificados::PegarCertificado();
}

void TnUtilNFSE::AssinarTagXML(TnAssinarXmlRequest &r)
{
    AssinarTagsXML(r, {r.Opcoes.Elemento});
}

void TnUtilNFSE::AssinarTagsXML(TnAssinarXmlRequest &r, const QStringList &elementos)
{
    if (r.Certificado.isEmpty()) {
        // Stored in the request before signing, so a later call with the same request doesn't ask
        // again.
        r.Certificado = nCertificados::PegarCertificado();
        if (r.Certificado.isEmpty())
            throw EnException(QStringLiteral("Nenhum certificado digital foi selecionado para assinar o XML."));
    }
    QList<TnOpcoesAssinaturaXml> passos;
    for (const QString &elemento : elementos) {
        // Each step gets its own copy of the options, so the caller's Elemento stays unchanged.
        // The list order is the signing order: inner elements come first, since changing them
        // after an outer signature would invalidate it.
        passos.append(r.Opcoes);
        passos.last().Elemento = elemento;
    }
    const TnCertificadoA1 c = nCertificados::Carregar(r.Certificado);
    // The text is replaced only once all steps have succeeded; an exception leaves the unsigned
    // text in place.
    r.Xml = nAssinaturaXml::Assinar(r.Xml, passos, c.Pkcs12(), c.Senha(), c.CertificadoBase64());
}

// Works on a copy, so a certificate picked here is not kept for the caller.
QString TnUtilNFSE::AssinarXml2(TnAssinarXmlRequest r)
{
    AssinarTagXML(r);
    return r.Xml;
}

IDSAssinador &TnUtilNFSE::GetCoDSAssinadorInstancia()
{
    // Created on first use and shared by all callers; it holds no state of its own.
    static TnDSAssinador assinador;
    return assinador;
}

void TnUtilNFSE::SalvarArquivo(const QByteArray &bytes, const QString &arquivo)
{
    Narquivo::GravarArquivoPrivado(arquivo, bytes);
}

void TnUtilNFSE::SalvarArquivoComoUTF8(const QString &texto, const QString &arquivo)
{
    SalvarArquivo(texto.toUtf8(), arquivo);
}

QString TnUtilNFSE::PegarConteudoArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EnException(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    const QByteArray b = f.readAll();
    const QByteArray inicio = b.left(100).toLower();
    // Only a declaration within the first 100 bytes counts; otherwise the file is read as UTF-8.
    if (inicio.contains("encoding=\"iso-8859-1\"") || inicio.contains("encoding='iso-8859-1'"))
        return DeISO88591(b);
    QString s = QString::fromUtf8(b);
    // A leading byte-order mark would otherwise stay in the text as an invisible first character.
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

QString TnUtilNFSE::RemoverZerosEsquerda(const QString &texto)
{
    QString s = texto.trimmed();
    // The last character is kept, so "0012" gives "12" and "000" gives "0".
    while (s.size() > 1 && s.startsWith(u'0'))
        s.remove(0, 1);
    return s;
}

QString TnUtilNFSE::PegarTextoEntre(const QString &texto, const QString &inicio, const QString &fim)
{
    const int i = texto.indexOf(inicio);
    if (i < 0)
        return QString();
    const int a = i + inicio.size();
    // The end mark is searched only after the start mark: "id=12;" between "id=" and ";" gives
    // "12". A missing mark gives an empty string, as empty content does.
    const int j = texto.indexOf(fim, a);
    return j < 0 ? QString() : texto.mid(a, j - a);
}

void TnUtilNFSE::EsperarAntesConsultarLote()
{
    bool ok = false;
    const int ms = TnSettings::Instance().Value(QStringLiteral("nfse/esperaConsultaLoteMs"), 1000).toInt(&ok);
    // Blocks the calling thread. Values are held within 0 to 60000, so 90000 waits 60 seconds and
    // -5 not at all; a non-numeric setting waits one second.
    QThread::msleep(ok ? unsigned(qBound(0, ms, 60000)) : 1000u);
}
