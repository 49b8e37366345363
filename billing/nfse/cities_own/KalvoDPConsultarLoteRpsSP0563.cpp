// The SP0563 return file read into the RPS complements.
#include "billing/nfse/cities_own/KalvoDPConsultarLoteRpsSP0563.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Fields.h"
#include "framework/files/RegistroFixo.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace
{
// Record "2": the fields read (positions from 1).
struct TnCampoRetorno {
    int pos, tamanho;
};
constexpr TnCampoRetorno kNumeroNfse{10, 8}, kDataEmissao{18, 14}, kCodigoVerif{32, 8}, kSerie{45, 5},
    kNumeroRps{50, 12}, kStatus{78, 1};

QString Campo(const QString &linha, TnCampoRetorno c)
{
    return linha.mid(c.pos - 1, c.tamanho);
}

QString Linha(int numero)
{
    return L("Linha %1 do arquivo de retorno").arg(numero);
}
} // namespace

void TImporterFlifeNfseSP0563::Executar(const QString &arquivo)
{
    if (arquivo.trimmed().isEmpty())
        throw EnException(L("Informe o arquivo de retorno da prefeitura."));
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EnException(L("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    Narquivofixo::ChecarTamanhoArquivo(arquivo, f.size(), kTamanhoMaximo);
    Ler(f.readAll());
}

void TImporterFlifeNfseSP0563::Ler(const QByteArray &conteudo)
{
    FNFSeGeradaArray.clear();
    TNFSeGeradaArray lidas;
    // The line of each RPS (series and number) listed: the city lists an RPS once.
    QHash<QString, int> linhaDoRps;
    int detalhes = 0;
    bool temRodape = false;
    int totalRodape = 0, linhaRodape = 0;
    const auto recusar = [](int linha, const QString &motivo) {
        throw EnException(Linha(linha) + motivo + L(" Nada foi gravado."));
    };
    for (const Narquivofixo::TnLinhaArquivo &l : Narquivofixo::LerLinhasArquivoFixo(conteudo)) {
        const QString &t = l.Texto;
        if (t.trimmed().isEmpty())
            continue;
        if (temRodape)
            recusar(l.Numero,
                    L(": há registros depois do rodapé (linha %1); o arquivo não é um retorno só.").arg(linhaRodape));
        // A control character or a line break inside a record (ESC, a CR of another line end) would shift or
        // carry into what is stored.
        const QString controle = nValor::ProblemaControle(t, Linha(l.Numero), true);
        if (!controle.isEmpty())
            throw EnException(controle + L(" Nada foi gravado."));
        const QChar tipo = t.at(0);
        if (tipo == u'1')
            continue;
        if (tipo == u'9') {
            const QString qtd = t.mid(1, 7).trimmed();
            bool ok = false;
            totalRodape = qtd.toInt(&ok);
            if (!ok)
                throw EnException(Linha(l.Numero) +
                                  L(": o rodapé não traz a quantidade de registros (\"%1\").").arg(qtd));
            temRodape = true;
            linhaRodape = l.Numero;
            continue;
        }
        if (tipo != u'2')
            throw EnException(Linha(l.Numero) + L(": registro do tipo \"%1\", que o retorno de NFS-e do sistema 21 "
                                                  "não tem; o arquivo não é um retorno deste layout. Nada foi "
                                                  "gravado.")
                                                    .arg(tipo));
        if (t.size() != kTamanhoRegistro)
            throw EnException(Linha(l.Numero) + L(" tem %1 caracteres; o registro 2 do retorno tem %2. O arquivo "
                                                  "está incompleto ou é de outro layout. Nada foi gravado.")
                                                    .arg(t.size())
                                                    .arg(kTamanhoRegistro));
        ++detalhes;
        const QString data = Campo(t, kDataEmissao);
        const QDateTime emissao = QDateTime::fromString(data, L("yyyyMMddHHmmss"));
        if (!emissao.isValid())
            throw EnException(Linha(l.Numero) + L(": a data de emissão da NFS-e \"%1\" não é uma data e hora "
                                                  "(AAAAMMDDHHMMSS). Nada foi gravado.")
                                                    .arg(data));
        static const QRegularExpression numero(L("^\\d+$"));
        const QString numeroNfse = Campo(t, kNumeroNfse).trimmed();
        if (!numero.match(numeroNfse).hasMatch())
            recusar(l.Numero, L(": o número da NFS-e \"%1\" não é um número.").arg(Campo(t, kNumeroNfse)));
        const QString status = Campo(t, kStatus);
        if (status != L(" ") && status.compare(L("c"), Qt::CaseInsensitive) != 0)
            recusar(l.Numero,
                    L(": a situação da NFS-e \"%1\" é desconhecida (em branco: emitida; C: cancelada).").arg(status));
        TNFSeGerada n;
        n.CodigoEscrit = QString::number(FCodigoEscrit);
        n.NumeroRps = QString::number(Nutil::LimparStrToInteger(Campo(t, kNumeroRps), L("0")).toLongLong());
        n.SerieRps = Campo(t, kSerie).trimmed();
        const QString chave = n.SerieRps + u'|' + n.NumeroRps;
        if (const auto antes = linhaDoRps.constFind(chave); antes != linhaDoRps.cend())
            recusar(l.Numero, L(": o RPS %1 série %2 já está na linha %3; o retorno lista cada RPS uma vez.")
                                  .arg(n.NumeroRps, n.SerieRps)
                                  .arg(antes.value()));
        linhaDoRps.insert(chave, l.Numero);
        n.Status = status.compare(L("c"), Qt::CaseInsensitive) == 0 ? L("2") : L("1");
        n.CodigoVerificacao = Campo(t, kCodigoVerif);
        n.DataEmissao = emissao.toString(L("dd/MM/yyyy HH:mm:ss"));
        n.NumeroNfse = Campo(t, kNumeroNfse);
        lidas << n;
    }
    // A file cut at the end of a line looks whole but for its trailer.
    if (!temRodape)
        throw EnException(L("O arquivo de retorno termina sem o rodapé (registro 9): está incompleto. Nada foi "
                            "gravado."));
    if (totalRodape != detalhes)
        throw EnException(Linha(linhaRodape) + L(": o rodapé informa %1 registro(s) de NFS-e, mas o arquivo traz %2. "
                                                 "Nada foi gravado.")
                                                   .arg(totalRodape)
                                                   .arg(detalhes));
    FNFSeGeradaArray = lidas;
}

void TKalvoDPConsultarLoteRpsSP0563::Consultar()
{
    TImporterFlifeNfseSP0563 importador(FParCodigoEscrit);
    importador.Executar(FParNomeArquivoOrigem);
    const TNFSeGeradaArray &lidas = importador.NFSeGeradas();
    TnDMPowerParam *user = ProcessoUser();
    if (lidas.isEmpty()) {
        user->MsgTree(tmErro, L("A consulta do lote não conseguiu localizar a geração de NFSe a partir do arquivo "
                                "informado. "));
        return;
    }
    const TnNfseArmazenadas a = AtualizarDadosServicoNotaComplem(lidas);
    if (!a.Gravadas.isEmpty())
        MostrarMensagemNaTree(
            L("A consulta do lote localizou a geração de %1 NFSe no arquivo informado. ").arg(a.Gravadas.size()),
            tmSucesso, MontarArrayDescrNFSeGeradas(a.Gravadas));
    RelatarNfseSemComplemento(*user, a);
}

void TKalvoDPConsultarLoteRpsSP0563::GerarPrincAction(TnActionList &list, int host)
{
    AcaoConsultarLote(list, host, L("TKalvoDPConsultarLoteRpsSP0563"));
}

KALVO_REGISTER_CLASS(TKalvoDPConsultarLoteRpsSP0563);
