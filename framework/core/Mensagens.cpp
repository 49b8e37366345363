// Texts of the framework's messages.
#include "framework/core/Mensagens.h"

#include "framework/core/Literal.h"

namespace nMensagens
{

QString Data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString nCtbSPeriodoSelecaoInvalido()
{
    return L("Período inválido: a data inicial não pode ser maior que a data final.");
}
QString nCtbSPeriodoCtbInicialInvalido()
{
    return L("Data inicial do período inválida.");
}
QString nCtbSPeriodoCtbFinalInvalido()
{
    return L("Data final do período inválida.");
}
QString nCtbSPeriodoCtbFinalMenor()
{
    return L("A data final do período não pode ser menor que a data inicial.");
}
QString KalvoSGIVDataIniMaior()
{
    return L("A data inicial não pode ser maior que a data final.");
}
QString KalvoSPeriodoSelecionado(const QDate &inicial, const QDate &final_)
{
    return L("A data deve estar dentro do período selecionado: de %1 a %2.")
        .arg(inicial.isValid() ? Data(inicial) : L("(sem início)"), final_.isValid() ? Data(final_) : L("(sem fim)"));
}
QString KalvoSPeriodoFatUsuNaoEspecificado()
{
    // Raised for a missing start limit as well as a missing end limit.
    return L("O período de lançamentos do faturamento para usuários não está completo para este escritório "
             "(falta a data inicial ou a final). Procure o administrador.");
}
QString KalvoSPeriodoLimitePeriodoUsuario(const QDate &inicial, const QDate &final_)
{
    return L("O período deve estar entre %1 e %2, os limites de lançamentos do faturamento para usuários deste "
             "escritório.")
        .arg(Data(inicial), Data(final_));
}
QString nCtbSDataLctoForaDoLimiteUsu(const QDate &inicio, const QDate &fim)
{
    if (!fim.isValid())
        return L("A data de emissão está fora do limite de lançamentos do usuário: a partir de %1.").arg(Data(inicio));
    return L("A data de emissão está fora do limite de lançamentos do usuário: %1 a %2.").arg(Data(inicio), Data(fim));
}
QString KalvoSGerNotaSeqNumInicial(int digitado, int proximo)
{
    return L("O número inicial informado (%1) é maior que o próximo número livre da série (%2). "
             "Deseja manter o número informado?")
        .arg(digitado)
        .arg(proximo);
}
QString KalvoSGerNotaNumeroUsado(int digitado, int proximo, const QString &serie)
{
    return L("A série %1 já usou o número %2: a geração começa no próximo número livre, %3.")
        .arg(serie)
        .arg(digitado)
        .arg(proximo);
}
QString KalvoSGerNotaHonBalanco()
{
    return L("O serviço do honorário de balanço não pode ser um serviço que é base do honorário de balanço.");
}
QString KalvoSServicoNotaDataMaior()
{
    return L("Existe nota fiscal não cancelada deste escritório com data de emissão posterior à data de emissão "
             "informada.");
}

QString nEscritorioNaoCadastrado(const QString &codigo)
{
    return L("O escritório \"%1\" não está cadastrado.").arg(codigo);
}

QString nCtbSTipoContaInvalida()
{
    return L("A conta contábil informada é sintética: informe uma conta analítica.");
}

QString KalvoSMenuCfgEscritorio()
{
    return L("Configurações > Configuração Escritório");
}
QString KalvoSOndeConfigurarSistemaNfse()
{
    return L("Para realizar a configuração acesse o menu %1 e informe o \"Sistema NFSe\" e a \"Configuração Sistema "
             "NFSe\" do escritório.")
        .arg(KalvoSMenuCfgEscritorio());
}
QString KalvoSEscritorioSemCfgNfse(int codigoEscrit)
{
    return L("O escritório %1 não tem configuração de sistema NFSe. Informe-a no campo \"Configuração Sistema NFSe\" "
             "em %2.")
        .arg(codigoEscrit)
        .arg(KalvoSMenuCfgEscritorio());
}

} // namespace nMensagens
