// Fixed-width records and bank files.
#include "framework/collection/ArquivoBancario.h"

#include "framework/core/Decimal.h"
#include "framework/core/Encoding.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace Ncobranca
{

QString PegarCodigoMesSicredi(const QDate &data)
{
    if (!data.isValid())
        throw EnException(QStringLiteral("Data inválida para o nome do arquivo de remessa."));
    static const char *const meses = "123456789OND";
    return QString(QLatin1Char(meses[data.month() - 1]));
}

// ---------------------------------------------------------------- writer

TnFileWriterPadrao::TnFileWriterPadrao(const QString &caminho, int largura)
    : FCaminho(caminho), FLargura(largura), FArquivo(std::make_unique<QSaveFile>(caminho))
{
    if (!FArquivo->open(QIODevice::WriteOnly))
        throw EnException(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(caminho, FArquivo->errorString()));
}

TnFileWriterPadrao::~TnFileWriterPadrao()
{
    if (FArquivo)
        FArquivo->cancelWriting();
}

QString TnFileWriterPadrao::MontarLinha(const QStringList &textos, int ultimo)
{
    QString linha;
    for (int i = 0; i <= ultimo && i < textos.size(); ++i)
        linha += textos.at(i);
    return linha;
}

void TnFileWriterPadrao::GravarLinha(const QString &linha, bool semQuebra)
{
    if (!FArquivo)
        throw EnException(QStringLiteral("O arquivo %1 já foi concluído.").arg(FCaminho));
    if (FLargura > 0 && linha.size() != FLargura)
        throw EnException(QStringLiteral("Linha %1 do arquivo %2 com %3 posições; o leiaute pede %4.")
                              .arg(FLinhas + 1)
                              .arg(QFileInfo(FCaminho).fileName())
                              .arg(linha.size())
                              .arg(FLargura));
    // A control character of a name or address never reaches the bank: a space keeps the positions.
    QByteArray bytes =
        ParaWindows1252(Nutil::SemControles(linha), QStringLiteral("linha %1 do arquivo bancário").arg(FLinhas + 1));
    if (!semQuebra)
        bytes += "\r\n";
    errno = 0;
    if (FArquivo->write(bytes) != bytes.size()) {
        const int erro = errno;
        throw EnException(QStringLiteral("Erro ao gravar o arquivo %1: %2")
                              .arg(FCaminho, Nutil::MotivoFalhaGravacao(FCaminho, FArquivo->errorString(), erro)));
    }
    ++FLinhas;
}

void TnFileWriterPadrao::Concluir()
{
    if (!FArquivo)
        return;
    errno = 0;
    if (!FArquivo->commit()) {
        const int erro = errno;
        throw EnException(QStringLiteral("Erro ao gravar o arquivo %1: %2")
                              .arg(FCaminho, Nutil::MotivoFalhaGravacao(FCaminho, FArquivo->errorString(), erro)));
    }
    FArquivo.reset();
}

// ---------------------------------------------------------------- file of a transaction

struct TnArquivoTransacional::TnDados {
    QString destino;
    QString temporario;
    TnEstado estado = TnEstado::Pendente;
    QString erro;

    void PorNoLugar()
    {
        // rename(2) replaces an existing destination in one step: it is the old file or the new one, never none.
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporario).toStdString()),
                                std::filesystem::path(QFile::encodeName(destino).toStdString()), ec);
        if (ec) {
            estado = TnEstado::Falhou;
            erro = QStringLiteral("O arquivo %1 não pôde ser gravado (%2); o conteúdo gerado está em %3.")
                       .arg(QDir::toNativeSeparators(destino), QString::fromLocal8Bit(ec.message().c_str()),
                            QDir::toNativeSeparators(temporario));
            return;
        }
        estado = TnEstado::Gravado;
    }
    void Descartar()
    {
        QFile::remove(temporario);
        estado = TnEstado::Desfeito;
    }
};

TnArquivoTransacional::TnArquivoTransacional(const QString &destino) : FDados(std::make_shared<TnDados>())
{
    const QFileInfo info(destino);
    if (info.fileName().isEmpty())
        throw EnException(QStringLiteral("Informe o nome do arquivo: %1").arg(destino));
    if (!info.absoluteDir().exists())
        throw EnException(
            QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(info.absoluteDir().path())));
    FDados->destino = destino;
    FDados->temporario = info.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(info.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(12)));
}

TnArquivoTransacional::~TnArquivoTransacional()
{
    if (!FVinculado)
        QFile::remove(FDados->temporario);
}

const QString &TnArquivoTransacional::Destino() const
{
    return FDados->destino;
}

const QString &TnArquivoTransacional::Temporario() const
{
    return FDados->temporario;
}

TnArquivoTransacional::TnEstado TnArquivoTransacional::Estado() const
{
    return FDados->estado;
}

QString TnArquivoTransacional::Erro() const
{
    return FDados->erro;
}

void TnArquivoTransacional::Vincular(TnDMConexao &con)
{
    if (FVinculado)
        return;
    FVinculado = true;
    if (!QFileInfo::exists(FDados->temporario))
        return; // nothing was written: nothing to put in place
    if (!con.IsOpen() || !con.InTransaction()) {
        FDados->PorNoLugar();
        if (FDados->estado == TnEstado::Falhou)
            throw EnException(FDados->erro);
        return;
    }
    const std::shared_ptr<TnDados> dados = FDados;
    con.AoTerminarTransacao([dados] { dados->PorNoLugar(); }, [dados] { dados->Descartar(); });
}

// ---------------------------------------------------------------- reader

QList<TnLinhaArquivo> LerArquivoBancario(const QByteArray &conteudo)
{
    return Narquivofixo::LerLinhasArquivoFixo(conteudo);
}

QList<TnLinhaArquivo> LerArquivoBancario(const QString &caminho)
{
    return Narquivofixo::LerLinhasArquivoFixo(caminho, TamanhoMaximoArquivoBancario);
}

} // namespace Ncobranca
